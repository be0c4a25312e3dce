#include "platform/threads/off_thread_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/errors/io_error_table.h"
#include "platform/threads/bounded_threads.h"

namespace kobalnch {

namespace {

// Where the calls' results wait for the starting thread: a queue under a lock, and a pipe whose
// byte wakes that thread's event loop. Nothing of Qt crosses threads, so ThreadSanitizer sees
// every hand-off (Qt's own event queue is not built for it, and would hide real races among
// false ones).
class Mailbox final : public QObject {
 public:
  // The mailbox of the calling thread, made at its first call. It lives as long as the program:
  // a call stuck on a volume may still post to it at the end.
  static Mailbox& OfThisThread() {
    thread_local Mailbox* const mailbox = new Mailbox;
    return *mailbox;
  }

  void Post(std::function<void()> parcel) {
    {
      const std::lock_guard lock(mutex_);
      parcels_.push_back(std::move(parcel));
    }
    const char wake = 1;
    // A full pipe already holds a wake-up that has not been read: nothing is lost.
    while (write(wakeUp_[1], &wake, 1) < 0 && errno == EINTR) {
    }
  }

 private:
  Mailbox() {
    if (pipe2(wakeUp_, O_CLOEXEC | O_NONBLOCK) != 0) throw InOutError(errno, IoTarget::File);
    notifier_ = new QSocketNotifier(wakeUp_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Deliver(); });
  }

  void Deliver() {
    char drained[64];
    while (read(wakeUp_[0], drained, sizeof drained) > 0) {
    }
    std::deque<std::function<void()>> parcels;
    {
      const std::lock_guard lock(mutex_);
      parcels.swap(parcels_);
    }
    for (std::function<void()>& parcel : parcels) parcel();
  }

  int wakeUp_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::mutex mutex_;
  std::deque<std::function<void()>> parcels_;
};

}  // namespace

// What the call's thread and the starting thread share.
struct OffThreadJob::Shared final : LaneTask {
  Mailbox& mailbox = Mailbox::OfThisThread();
  std::atomic<bool> abandoned{false};
  Work work;
  Failed failed;

  void Run() override {
    Delivery delivery;
    std::exception_ptr failure;
    try {
      delivery = work(abandoned);
    } catch (...) {
      failure = std::current_exception();
    }
    work = nullptr;  // what it holds goes with this thread's call
    if (abandoned) return;
    mailbox.Post([self = std::static_pointer_cast<Shared>(shared_from_this()),
                  delivery = std::move(delivery), failure] {
      // Abandoned after it was posted: the starting thread has moved on.
      if (self->abandoned) return;
      if (failure) {
        self->failed(failure);
      } else if (delivery) {
        delivery();
      }
    });
  }
  bool Abandoned() const override { return abandoned; }
};

OffThreadJob::OffThreadJob(const std::string& lane, Work work, Failed failed)
    : shared_(std::make_shared<Shared>()) {
  shared_->work = std::move(work);
  shared_->failed = std::move(failed);
  RunOnLane(lane, shared_);
}

OffThreadJob::~OffThreadJob() { shared_->abandoned = true; }

}  // namespace kobalnch
