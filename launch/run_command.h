// Puts a command into the Command box's first line, saves the box as the batch file and starts it.
#pragma once

#include <functional>
#include <string>

#include "launch/text_lines.h"
#include "platform/file_replace.h"

namespace kobalnch {

// Makes the start request for the batch file just written.
using BatchStarter = std::function<void(const WrittenFile& batchFile)>;

// The system's start request: the batch file, maximised.
void StartBatchFileMaximized(const WrittenFile& batchFile);

// 1. Line 0 of `Lines` becomes `CommandLine` (an empty list gets it as its only line), and is
//    read back: lines that do not give back exactly `CommandLine` there refuse the launch with
//    ECommandBoxError before anything is written, since what runs must be what the box shows.
// 2. `Lines` are saved to "go.Bat" in the current directory.
// 3. The file just written is started; nothing waits for it.
// If saving fails, the error leaves here, nothing is started, and `Lines` keep the new command.
void RunCommand(TextLines& Lines, const std::string& CommandLine,
                const BatchStarter& start = StartBatchFileMaximized);

}  // namespace kobalnch
