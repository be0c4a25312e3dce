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

// The system's start request, maximised, for a batch file whose first line starts the emulator,
// in the batch file's folder: the emulator is found by the launcher's rule (the search path
// first, then that folder) or the launch is refused with ELaunchError naming where it was looked
// for; the launch is watched, never waited for, and `report` hears of it when it fails (without
// a report, the failure goes to standard error).
BatchStarter StartWatched(LaunchReport report = {});

// Line 0 of `Lines` becomes `CommandLine` (an empty list gets it as its only line), and is read
// back: lines that do not give back exactly `CommandLine` there refuse the launch with
// ECommandBoxError before anything is written, since what runs must be what the box shows.
// Returns the batch file's bytes as the box now holds them (BatchFileBytes): what the launch
// writes and runs, whatever the box holds later.
std::string PutCommand(TextLines& Lines, const std::string& CommandLine);

// The launch of bytes taken by PutCommand, in `folder`: the folder is held (HoldLaunchFolder),
// the bytes saved there as "go.Bat" (SaveBatchFile), and the file just written started; nothing
// waits for it. It may wait on the folder's volume, so the window calls it off its GUI thread.
// A failure to save or start leaves here.
void LaunchBatch(const LaunchFolder& folder, const std::string& bytes,
                 const BatchStarter& start = StartWatched());

// Both in one: PutCommand, then LaunchBatch in the current directory. If saving or starting
// fails, the error leaves here and `Lines` keep the new command.
void RunCommand(TextLines& Lines, const std::string& CommandLine,
                const BatchStarter& start = StartWatched());

}  // namespace kobalnch
