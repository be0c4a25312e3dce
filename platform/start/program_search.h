// Where the launcher finds the emulator: one rule on every system, decided here and never by
// the command interpreter's own search.
#pragma once

#include <optional>
#include <string>

#include "platform/folders/launch_folder.h"

namespace kobalnch {

// The program `name` on the search path (the PATH variable, in its order), else in `folder`,
// where the launch runs; relative entries of the search path are relative to `folder` too. On
// Windows with each extension of PATHEXT, as the search path's own rule finds a program.
// Returns the path to run it by from `folder`, which always names a folder (`folder` itself as
// ".", so no folder's name is needed; a relative search path entry as "./entry"), or nothing
// when there is none. On POSIX, throws ELaunchError naming the file when the only one found is
// not executable, or when the one found needs an interpreter that is missing.
std::optional<std::string> FindProgram(const std::string& name, const LaunchFolder& folder);

// The search path in the form the command interpreter is given: the PATH variable, or the
// system's default where it is unset.
std::string SearchPath();

}  // namespace kobalnch
