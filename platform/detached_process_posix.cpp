#include "platform/detached_process_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kobalnch {

namespace {

// Everything below runs between fork() and exec: only async-signal-safe calls.

// Puts `handed` (if any) on descriptor `as`, open across exec, and closes every descriptor above
// the standard ones and that one.
void ArrangeDescriptors(int handed, int as) {
  int keep = 2;
  if (handed >= 0) {
    if (handed == as) {
      ::fcntl(as, F_SETFD, 0);
    } else {
      ::dup2(handed, as);
    }
    keep = as;
  }
  for (int fd = 3; fd < keep; ++fd) ::close(fd);
#ifdef __linux__
  if (::close_range(static_cast<unsigned>(keep) + 1, ~0U, 0) == 0) return;
#endif
  const long maxFd = ::sysconf(_SC_OPEN_MAX);
  for (int fd = keep + 1; fd < (maxFd > 0 ? maxFd : 1024); ++fd) ::close(fd);
}

void ResetSignals() {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &defaultAction, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

void SpawnDetached(const char* path, const char* const argv[], char* const envp[], int handed,
                   int handedAs) {
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    ::setsid();
    if (::fork() == 0) {
      ResetSignals();
      ArrangeDescriptors(handed, handedAs);
      ::execve(path, const_cast<char* const*>(argv), envp);
    }
    ::_exit(0);
  }
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace kobalnch
