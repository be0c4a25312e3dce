// What the program's own process does for the launches it starts: made ready for them before
// anything else, and kept until they have ended.
#pragma once

namespace kobalnch {

// Puts right what the process needs for its launches; called first thing in main, before any
// descriptor is opened, any launch started or the program's own process made.
void PrepareProgramForLaunches();

// Waits until every launch this process started has ended, so that the emulators whose error
// output the program passes on keep it until they end.
void WaitForLaunchesToEnd();

}  // namespace kobalnch
