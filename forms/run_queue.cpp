#include "forms/run_queue.h"

#include <utility>

#include "platform/errors/error_classes.h"
#include "platform_qt/threads/off_thread_job.h"

namespace kobalnch {

namespace {

// One lane for every Run, so that a second Run never overtakes the first.
constexpr const char* kRunLane = "run";

}  // namespace

RunQueue::RunQueue(LaunchReport report, BatchStarter starter)
    : report_(std::move(report)), starter_(starter ? std::move(starter) : StartWatched(report_)) {}

// A Run asked for is never dropped unseen: those that had not begun are told (standard error,
// once the window has gone).
RunQueue::~RunQueue() {
  for (std::size_t later = 1; later < runs_.size(); ++later) {
    report_(ELaunchError(std::string(kEmulatorName) +
                         " was not started: the window was closed while an earlier Run "
                         "waited"));
  }
}

void RunQueue::Add(LaunchFolder folder, std::string bytes, Answered answered) {
  runs_.push_back({std::move(folder), std::move(bytes), std::move(answered)});
  if (runs_.size() > 1) return;
  try {
    startFirst();
  } catch (...) {
    runs_.pop_back();
    throw;
  }
}

void RunQueue::startFirst() {
  const Run& run = runs_.front();
  auto work = [this, folder = run.folder, bytes = run.bytes, starter = starter_,
               report = report_](const std::atomic<bool>&) {
    bool started = false;
    try {
      LaunchBatch(folder, bytes, starter);
      started = true;
    } catch (const std::exception& failure) {
      // Told even when the window has gone meanwhile. Of this object only the delivery speaks,
      // and only while it lives.
      report(ELaunchError(failure.what()));
    } catch (...) {
      report(ELaunchError("Unknown error"));
    }
    return OffThreadJob::Delivery([this, started] { answer(started); });
  };
  job_ = std::make_unique<OffThreadJob>(kRunLane, std::move(work), [this](std::exception_ptr) {
    answer(false);  // not reached: the work hands every failure to the report
  });
}

void RunQueue::answer(bool started) {
  job_.reset();
  Run done = std::move(runs_.front());
  runs_.pop_front();
  // The next Run begins before this one's answer is told: an answer may open a modal report.
  while (!runs_.empty()) {
    try {
      startFirst();
      break;
    } catch (const std::exception& failure) {
      Run dropped = std::move(runs_.front());
      runs_.pop_front();
      report_(ELaunchError(failure.what()));
      if (dropped.answered) dropped.answered(false);
    }
  }
  if (done.answered) done.answered(started);
}

}  // namespace kobalnch
