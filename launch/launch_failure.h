// What the user is told of a launch that failed: the emulator not found, or an emulator that
// ended with a failure.
#pragma once

#include <optional>
#include <string>

#include "platform/errors/error_classes.h"
#include "platform/start/start_request.h"

namespace kobalnch {

// "Ko-Ba! was not found on the search path or in FOLDER".
std::string EmulatorNotFoundMessage(const std::string& folder);

// Nothing for an emulator that ended well, or that the user ended (a hangup, an interrupt such
// as Ctrl+C, a request to terminate, also as the exit status 128 + that signal by which a shell
// tells it, or Windows' end of a console by Ctrl+C or its close button); else its exit status or
// the signal by number and name ("was ended by signal 11 (Segmentation fault)"), and the last
// lines of its error output; or that how it ended is not known. Only the emulator's own end is
// told: the lines typed below the command are the user's own script.
std::optional<std::string> LaunchFailureMessage(const LaunchEnd& end);

}  // namespace kobalnch
