// Composes the emulator's command line from the options of one launch.
#pragma once

#include <string>

#include "launch/launch_options.h"

namespace kobalnch {

// "Ko-Ba! " with "-c2 " for ISO or "-c1 " for CD emulation, then "-v n ", "-s -1 " or "-s 0 ",
// "-e 1 " or "-e 0 ", "-d 1 " or "-d 0 ", then the file name: every switch is always written.
// A plain file name is written as it is; any other is quoted for the command interpreter.
// Throws EFileNameError for a file name that cannot be carried, and Exception for a video mode
// outside 0 to 4; nothing else changes then.
std::string BuildCommandLine(const TLaunchOptions& Options);

}  // namespace kobalnch
