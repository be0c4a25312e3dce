// POSIX: the mailbox's wake-up is a pipe; its byte makes the read end readable, which the
// thread's event loop watches.
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>

#include "platform/errors/io_error_table.h"
#include "platform_qt/threads/thread_mailbox.h"

namespace kobalnch {

void ThreadMailbox::MakeWakeUp() {
  if (pipe2(wakeUp_, O_CLOEXEC | O_NONBLOCK) != 0) throw InOutError(errno, IoTarget::File);
  auto* notifier = new QSocketNotifier(wakeUp_[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char drained[64];
    while (read(wakeUp_[0], drained, sizeof drained) > 0) {
    }
    Deliver();
  });
}

void ThreadMailbox::WakeUp() {
  const char wake = 1;
  // A full pipe already holds a wake-up that has not been read: nothing is lost.
  while (write(wakeUp_[1], &wake, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace kobalnch
