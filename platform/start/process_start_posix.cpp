#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/start/process_start.h"

namespace kobalnch {

void PrepareProcessForLaunches() {
  for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(standard, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is this one, since the ones below it are open. Where the null
    // device cannot be opened either, there is no standard error to tell it on.
    const int opened = ::open("/dev/null", standard == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != standard) ::close(opened);
  }
  struct sigaction standardEnd {};
  standardEnd.sa_handler = SIG_DFL;
  sigemptyset(&standardEnd.sa_mask);
  ::sigaction(SIGCHLD, &standardEnd, nullptr);
}

}  // namespace kobalnch
