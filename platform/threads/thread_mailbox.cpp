#include "platform/threads/thread_mailbox.h"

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
  std::deque<std::function<void()>> parcels;
  {
    const std::lock_guard lock(mutex_);
    parcels.swap(parcels_);
  }
  for (std::function<void()>& parcel : parcels) parcel();
}

}  // namespace kobalnch
