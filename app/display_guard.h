// Opening the window system without its abort. When the toolkit cannot reach a display (none is
// set, or its server does not answer), it gives up with a fatal message that aborts the process
// (exit code 134, a core dump where they are kept). While a guard lives, such a failure ends the
// program with one line instead, which names the reason and how to try the program headless, and
// exit code 1. Messages that come meanwhile are held back, and passed on when the guard ends.
#pragma once

#include <QtGlobal>

namespace kobalnch {

// Exit code when no window can be opened.
inline constexpr int kNoDisplayExitCode = 1;

class DisplayGuard {
 public:
  DisplayGuard();
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;

 private:
  QtMessageHandler previous_;
};

}  // namespace kobalnch
