// Starts the batch file: the one request the launcher makes of the system.
#pragma once

#include "platform/file_replace.h"

namespace kobalnch {

// How the command interpreter's window is shown.
enum class ShowState { Normal = 1, Maximized = 3 };

// Asks the system to run the batch file just written in the current directory, line by line,
// each line after the previous one has ended. Where the system lets it (POSIX), the command
// interpreter is handed the written file itself, not its name again, so no one can put another
// file in its place in between. Returns as soon as the request is made: it does not wait for
// the batch file, and examines nothing about how its start went.
void StartBatchFile(const WrittenFile& batchFile, ShowState show);

}  // namespace kobalnch
