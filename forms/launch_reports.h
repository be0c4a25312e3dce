// Carries the reports of failed launches from the threads that watch the launches to the thread
// that made this object (the GUI thread), where the application's error report shows them.
#pragma once

#include <memory>

#include "launch/run_command.h"

namespace kobalnch {

class ThreadMailbox;

class LaunchReports {
 public:
  // Reports are shown in the calling thread, from its event loop, while this object lives.
  LaunchReports();
  // No report is shown after this.
  ~LaunchReports();
  LaunchReports(const LaunchReports&) = delete;
  LaunchReports& operator=(const LaunchReports&) = delete;

  // The report for a launch; it may be called from any thread, also after this object is gone.
  LaunchReport Report() const;

 private:
  struct Shared {
    explicit Shared(ThreadMailbox& to) : mailbox(to) {}
    ThreadMailbox& mailbox;
    // Read and written only on the mailbox's thread.
    bool shown = true;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace kobalnch
