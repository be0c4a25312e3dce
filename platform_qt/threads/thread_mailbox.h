// Where work done on other threads hands its results to a thread that runs a Qt event loop: a
// queue under a lock, and a wake-up of the system's own (a pipe's byte on POSIX, an event
// object on Windows) that stirs that thread's event loop. Nothing of Qt crosses threads, so
// ThreadSanitizer sees every hand-off (Qt's own event queue is not built for it, and would hide
// real races among false ones).
#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace kobalnch {

class ThreadMailbox final : public QObject {
 public:
  // The mailbox of the calling thread, made at its first call. It lives as long as the program:
  // a thread stuck on a volume, or watching a game, may still post to it at the end.
  static ThreadMailbox& OfThisThread();

  // Runs `parcel` on the mailbox's thread, from its event loop; callable from any thread.
  void Post(std::function<void()> parcel);

 private:
  ThreadMailbox();
  // Runs the parcels one at a time, in their order.
  void Deliver();

  // The system's part (thread_mailbox_<system>.cpp): made on the mailbox's thread, it has
  // Deliver() called from that thread's event loop after a WakeUp() from any thread (several
  // wake-ups may come as one delivery).
  void MakeWakeUp();
  void WakeUp();

#ifdef _WIN32
  void* wakeUp_ = nullptr;  // an auto-reset event (HANDLE)
#else
  int wakeUp_[2] = {-1, -1};  // a pipe
#endif
  std::mutex mutex_;
  std::deque<std::function<void()>> parcels_;
};

}  // namespace kobalnch
