// Windows: the first line of a launch's copy of the batch file, which starts the emulator as the
// launcher found it (cmd.exe itself would look in the current directory first).
#pragma once

#include <string>

namespace kobalnch {

// The line, in the batch file's code page and ended by CR LF, that runs the emulator at
// `program` with `arguments`, the rest of go.Bat's first line as written there (already in the
// code page). Throws ELaunchError, naming the emulator's path, when it cannot be run so:
// - a file Windows cannot run as a program (an empty or a text file, a program for DOS);
// - a path that the console's code page cannot name, and no short (8.3) name that it can: the
//   message names the first character and the code page;
// - a batch file (".bat", ".cmd", such as a wrapper that sets paths) with a "^" in the
//   arguments. A batch file is started by CALL, so that cmd.exe comes back from it to the
//   lines below; CALL reads the line's "%" once more, so each is doubled once more here, but it
//   doubles every "^", which no quoting undoes.
std::string EmulatorLine(const std::string& program, const std::string& arguments);

}  // namespace kobalnch
