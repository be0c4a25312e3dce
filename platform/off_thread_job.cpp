#include "platform/off_thread_job.h"

#include <atomic>
#include <mutex>

#include "platform/bounded_threads.h"

// Qt's event queue is not built for ThreadSanitizer, so the hand-off through it is told to the
// sanitizer here: what the call made before posting is seen by the receiver.
#if defined(__SANITIZE_THREAD__)
#define KOBALNCH_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KOBALNCH_TSAN 1
#endif
#endif
#ifdef KOBALNCH_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#define KOBALNCH_HAND_OVER(address) __tsan_release(address)
#define KOBALNCH_TAKE_OVER(address) __tsan_acquire(address)
#else
#define KOBALNCH_HAND_OVER(address) static_cast<void>(address)
#define KOBALNCH_TAKE_OVER(address) static_cast<void>(address)
#endif

namespace kobalnch {

// What the call's thread and the receiver's thread share. The receiver is cleared, under the
// lock, when the call is abandoned, so the thread never posts to an object that is gone.
struct OffThreadJob::Shared final : LaneTask {
  std::mutex mutex;
  QObject* receiver = nullptr;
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
    const std::lock_guard lock(mutex);
    if (receiver == nullptr) return;
    KOBALNCH_HAND_OVER(this);
    QMetaObject::invokeMethod(
        receiver,
        [self = std::static_pointer_cast<Shared>(shared_from_this()),
         delivery = std::move(delivery), failure] {
          KOBALNCH_TAKE_OVER(self.get());
          if (self->abandoned) return;
          if (failure) {
            self->failed(failure);
          } else if (delivery) {
            delivery();
          }
        },
        Qt::QueuedConnection);
  }
  bool Abandoned() const override { return abandoned; }
};

OffThreadJob::OffThreadJob(QObject* receiver, const std::string& lane, Work work, Failed failed)
    : shared_(std::make_shared<Shared>()) {
  shared_->receiver = receiver;
  shared_->work = std::move(work);
  shared_->failed = std::move(failed);
  RunOnLane(lane, shared_);
}

OffThreadJob::~OffThreadJob() {
  shared_->abandoned = true;
  const std::lock_guard lock(shared_->mutex);
  shared_->receiver = nullptr;
}

}  // namespace kobalnch
