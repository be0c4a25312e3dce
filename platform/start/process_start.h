// What the process puts right for its launches before anything else runs.
#pragma once

namespace kobalnch {

// To be called first in main, before the toolkit opens anything. On POSIX: a standard
// descriptor (0, 1, 2) that the program was started without is opened on the null device, so
// that no descriptor opened later takes its number (the launches' error output would be passed
// on into it), and SIGCHLD goes back to its default where the parent left it ignored (the system
// would then reap every launch before its watcher could learn how the emulator ended). Nothing
// to put right on Windows.
void PrepareProcessForLaunches();

}  // namespace kobalnch
