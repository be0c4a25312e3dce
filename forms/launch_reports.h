// Carries the reports of failed launches from the threads that watch the launches to the GUI
// thread, where the application's error report shows them.
#pragma once

#include <memory>
#include <mutex>

#include "launch/run_command.h"

class QObject;

namespace kobalnch {

class LaunchReports {
 public:
  // Reports are shown in the thread of `receiver`, while it and this object live.
  explicit LaunchReports(QObject& receiver);
  // No report is shown after this; a report under way is finished first.
  ~LaunchReports();
  LaunchReports(const LaunchReports&) = delete;
  LaunchReports& operator=(const LaunchReports&) = delete;

  // The report for a launch; it may be called from any thread, also after this object is gone.
  LaunchReport Report() const;

 private:
  struct Shared {
    explicit Shared(QObject* shownBy) : receiver(shownBy) {}
    std::mutex mutex;
    QObject* receiver;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace kobalnch
