// Puts a command into the Command box's first line, saves the box as the batch file and starts it.
#pragma once

#include <functional>
#include <string>

#include "launch/batch_file.h"
#include "launch/text_lines.h"
#include "platform/errors/error_classes.h"

namespace kobalnch {

// Told, on another thread, of a started launch that failed.
using LaunchReport = std::function<void(const ELaunchError& failure)>;

// Starts the batch file just written; throws when it cannot.
using BatchStarter = std::function<void(const BatchFile& batch)>;

// The system's start request, maximised, for a batch file whose first line starts the emulator:
// the emulator is found by the launcher's rule (the search path first, then the current
// directory) or the launch is refused with ELaunchError naming where it was looked for; the
// launch is watched, never waited for, and `report` hears of it when it fails (without a
// report, the failure goes to standard error).
BatchStarter StartWatched(LaunchReport report = {});

// 1. Line 0 of `Lines` becomes `CommandLine` (an empty list gets it as its only line), and is
//    read back: lines that do not give back exactly `CommandLine` there refuse the launch with
//    ECommandBoxError before anything is written, since what runs must be what the box shows.
// 2. `Lines` are saved to "go.Bat" in the current directory (SaveLinesToFile).
// 3. The file just written is started; nothing waits for it.
// If saving or starting fails, the error leaves here and `Lines` keep the new command.
void RunCommand(TextLines& Lines, const std::string& CommandLine,
                const BatchStarter& start = StartWatched());

}  // namespace kobalnch
