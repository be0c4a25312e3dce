// Puts a command into the Command box's first line, saves the box as the batch file and starts it.
#pragma once

#include <functional>
#include <string>

#include "launch/text_lines.h"

namespace kobalnch {

// Makes the start request for the batch file just written.
using BatchStarter = std::function<void(const std::string& fileName)>;

// The system's start request: the batch file, maximised.
void StartBatchFileMaximized(const std::string& fileName);

// 1. Line 0 of `Lines` becomes `CommandLine` (an empty list gets it as its only line).
// 2. `Lines` are saved to "go.Bat" in the current directory.
// 3. "go.Bat" is started; nothing waits for it.
// If saving fails, the error leaves here, nothing is started, and `Lines` keep the new command.
void RunCommand(TextLines& Lines, const std::string& CommandLine,
                const BatchStarter& start = StartBatchFileMaximized);

}  // namespace kobalnch
