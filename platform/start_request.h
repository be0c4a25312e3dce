// Starts the batch file: the one request the launcher makes of the system.
#pragma once

#include <string>

namespace kobalnch {

// How the command interpreter's window is shown.
enum class ShowState { Normal = 1, Maximized = 3 };

// Asks the system to run the batch file `fileName` of the current directory, line by line, each
// line after the previous one has ended. Returns as soon as the request is made: it does not
// wait for the batch file, and examines nothing about how its start went.
void StartBatchFile(const std::string& fileName, ShowState show);

}  // namespace kobalnch
