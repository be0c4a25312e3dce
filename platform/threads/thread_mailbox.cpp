#include "platform/threads/thread_mailbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>

#include "platform/errors/io_error_table.h"

namespace kobalnch {

ThreadMailbox& ThreadMailbox::OfThisThread() {
  thread_local ThreadMailbox* const mailbox = new ThreadMailbox;
  return *mailbox;
}

void ThreadMailbox::Post(std::function<void()> parcel) {
  {
    const std::lock_guard lock(mutex_);
    parcels_.push_back(std::move(parcel));
  }
  WakeUp();
}

void ThreadMailbox::WakeUp() {
  const char wake = 1;
  // A full pipe already holds a wake-up that has not been read: nothing is lost.
  while (write(wakeUp_[1], &wake, 1) < 0 && errno == EINTR) {
  }
}

ThreadMailbox::ThreadMailbox() {
  if (pipe2(wakeUp_, O_CLOEXEC | O_NONBLOCK) != 0) throw InOutError(errno, IoTarget::File);
  notifier_ = new QSocketNotifier(wakeUp_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Deliver(); });
}

void ThreadMailbox::Deliver() {
  char drained[64];
  while (read(wakeUp_[0], drained, sizeof drained) > 0) {
  }
  for (;;) {
    std::function<void()> parcel;
    bool more = false;
    {
      const std::lock_guard lock(mutex_);
      if (parcels_.empty()) return;
      parcel = std::move(parcels_.front());
      parcels_.pop_front();
      more = !parcels_.empty();
    }
    // A parcel may run an event loop of its own (a modal error report): the parcels behind it
    // are then delivered from that loop, in their order, rather than wait until it ends.
    if (more) WakeUp();
    parcel();
  }
}

}  // namespace kobalnch
