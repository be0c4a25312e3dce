// Carries the reports of failed launches from the threads that make and watch the launches to
// the thread that made this object (the GUI thread), where the application's error report shows
// them. Once the window has closed, a report goes to standard error instead, also one that was
// on its way to the window.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "launch/run_command.h"

namespace kobalnch {

class ThreadMailbox;

class LaunchReports {
 public:
  // Reports are shown in the calling thread, from its event loop, while this object lives.
  LaunchReports();
  // No report is shown after this: those not shown yet are written to standard error.
  ~LaunchReports();
  LaunchReports(const LaunchReports&) = delete;
  LaunchReports& operator=(const LaunchReports&) = delete;

  // The report for a launch; it may be called from any thread, also after this object is gone.
  LaunchReport Report() const;

 private:
  struct Shared {
    explicit Shared(ThreadMailbox& to) : mailbox(to) {}
    ThreadMailbox& mailbox;
    std::mutex mutex;
    bool shown = true;                // the window still shows reports
    std::deque<std::string> waiting;  // messages on their way to the window
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace kobalnch
