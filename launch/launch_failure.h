// What the user is told of a launch that failed: the emulator not found, or an emulator that
// ended with a failure.
#pragma once

#include <optional>
#include <string>

#include "platform/start/start_request.h"

namespace kobalnch {

// The emulator's name, the program that the command line starts.
inline constexpr const char* kEmulatorName = "Ko-Ba!";

// "Ko-Ba! was not found on the search path or in FOLDER".
std::string EmulatorNotFoundMessage(const std::string& folder);

// Nothing for a launch that ended well, or that the user ended (a hangup, an interrupt such as
// Ctrl+C, a request to terminate, also as the exit status 128 + that signal by which a shell
// tells it, or Windows' end of a console by Ctrl+C or its close button); else the status, and
// the last lines of the launch's error output.
std::optional<std::string> LaunchFailureMessage(const LaunchEnd& end);

}  // namespace kobalnch
