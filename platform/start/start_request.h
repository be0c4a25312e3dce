// Starts the batch file: the one request the launcher makes of the system, and how the launch
// it starts ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/folders/launch_folder.h"

namespace kobalnch {

// How the command interpreter's window is shown.
enum class ShowState { Normal = 1, Maximized = 3 };

// The batch file of one launch, as written.
struct BatchStart {
  std::string batchFile;    // where it was written
  std::string bytes;        // exactly what was written
  std::string programName;  // the program that its first line starts by name ("Ko-Ba!")
  std::string program;      // that program as the launcher found it (FindProgram)
  LaunchFolder folder;      // the folder it runs in: the game's
};

// How the emulator of a launch ended: its own exit code, or the signal that ended it, and the
// last lines that it wrote to its standard error (where the system lets them be read). Lines
// typed below the command in the Command box are the user's own script: what they do is never
// part of this.
struct LaunchEnd {
  bool signalled = false;
  int status = 0;
  std::string signalName;  // the signal's name as the system gives it ("Segmentation fault")
  std::vector<std::string> lastErrorLines;
  std::string notKnownBecause;  // when not empty, how the emulator ended could not be learnt
};

// Told once, on a thread of its own, when a launch has ended.
using LaunchEnded = std::function<void(const LaunchEnd& end)>;

// Asks the system to run the batch file in its folder (`folder`), line by line, each line after
// the previous one has ended, the first line's program as found. The command interpreter reads
// bytes that no one can change: on POSIX it is handed the bytes themselves, on Windows a copy of
// the launch's own. Returns as soon as the request is made, without waiting; `ended` hears how
// the launch ended. Throws ELaunchError when the request cannot be made.
void StartBatchFile(const BatchStart& batch, ShowState show, LaunchEnded ended);

// Waits until every launch started by this process has ended: the process ends only after the
// emulators whose error output it passes on.
void WaitForRunningLaunches();

}  // namespace kobalnch
