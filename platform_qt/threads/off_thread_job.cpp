#include "platform_qt/threads/off_thread_job.h"

#include <thread>

#include "platform/threads/bounded_threads.h"
#include "platform_qt/threads/thread_mailbox.h"

namespace kobalnch {

// What the call's thread and the starting thread share.
struct OffThreadJob::Shared final : LaneTask {
  ThreadMailbox& mailbox = ThreadMailbox::OfThisThread();
  std::atomic<bool> abandoned{false};
  StagedWork work;
  Failed failed;

  void Run() override {
    Delivery delivery;
    std::exception_ptr failure;
    const HandOver handOver = [this](Delivery early) { post(std::move(early), nullptr); };
    try {
      delivery = work(abandoned, handOver);
    } catch (...) {
      failure = std::current_exception();
    }
    work = nullptr;  // what it holds goes with this thread's call
    post(std::move(delivery), std::move(failure));
  }
  bool Abandoned() const override { return abandoned; }

  void post(Delivery delivery, std::exception_ptr failure) {
    if (abandoned) return;
    mailbox.Post([self = std::static_pointer_cast<Shared>(shared_from_this()),
                  delivery = std::move(delivery), failure = std::move(failure)] {
      // Abandoned after it was posted: the starting thread has moved on.
      if (self->abandoned) return;
      if (failure) {
        self->failed(failure);
      } else if (delivery) {
        delivery();
      }
    });
  }
};

OffThreadJob::OffThreadJob(const std::string& lane, Work work, Failed failed)
    : OffThreadJob(
          lane,
          StagedWork([work = std::move(work)](const std::atomic<bool>& abandoned, const HandOver&) {
            return work(abandoned);
          }),
          std::move(failed)) {}

OffThreadJob::OffThreadJob(const std::string& lane, StagedWork work, Failed failed)
    : shared_(std::make_shared<Shared>()) {
  shared_->work = std::move(work);
  shared_->failed = std::move(failed);
  RunOnLane(lane, shared_);
}

OffThreadJob::~OffThreadJob() { shared_->abandoned = true; }

}  // namespace kobalnch
