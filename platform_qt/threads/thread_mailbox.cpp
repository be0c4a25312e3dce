#include "platform_qt/threads/thread_mailbox.h"

namespace kobalnch {

ThreadMailbox& ThreadMailbox::OfThisThread() {
  thread_local ThreadMailbox* const mailbox = new ThreadMailbox;
  return *mailbox;
}

ThreadMailbox::ThreadMailbox() { MakeWakeUp(); }

void ThreadMailbox::Post(std::function<void()> parcel) {
  {
    const std::lock_guard lock(mutex_);
    parcels_.push_back(std::move(parcel));
  }
  WakeUp();
}

void ThreadMailbox::Deliver() {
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
