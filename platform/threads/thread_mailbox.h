// Where work done on other threads hands its results to a thread that runs a Qt event loop: a
// queue under a lock, and a pipe whose byte wakes that thread's event loop. Nothing of Qt
// crosses threads, so ThreadSanitizer sees every hand-off (Qt's own event queue is not built for
// it, and would hide real races among false ones). POSIX only.
#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

class QSocketNotifier;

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
  void WakeUp();
  void Deliver();

  int wakeUp_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::mutex mutex_;
  std::deque<std::function<void()>> parcels_;
};

}  // namespace kobalnch
