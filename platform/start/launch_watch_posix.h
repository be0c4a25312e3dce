// Watching a started launch without waiting for it: POSIX only.
#pragma once

#include <sys/types.h>

#include "platform/start/start_request.h"

namespace kobalnch {

// Watches the started launch whose process is `process` on a thread of its own: what the launch
// appends to its error outputs (`emulatorErrors` and `typedLinesErrors`, memory files that only
// the front end and the launch hold: no reader that the game needs) goes on to this process's
// standard error, and the emulator's last lines are kept. The emulator's end is told to `ended`
// once: when the launch writes the emulator's status on its status pipe (`emulatorStatus`, the
// read end), or else when the launch's process ends; the process is reaped as soon as it ends,
// whatever other programs still hold its error output. Takes the descriptors over. Throws
// ELaunchError ("Ko-Ba! could not be started: ...") when no thread can be made; the descriptors
// are closed then, and the launch is the caller's to end.
void WatchLaunch(pid_t process, int emulatorErrors, int typedLinesErrors, int emulatorStatus,
                 LaunchEnded ended);

}  // namespace kobalnch
