#include "forms/launch_reports.h"

#include "platform/errors/handler_failure.h"
#include "platform/threads/thread_mailbox.h"

namespace kobalnch {

LaunchReports::LaunchReports() : shared_(std::make_shared<Shared>(ThreadMailbox::OfThisThread())) {}

// Runs on the thread that shows the reports, as the reports do: no report is shown after this.
LaunchReports::~LaunchReports() { shared_->shown = false; }

LaunchReport LaunchReports::Report() const {
  return [shared = shared_](const ELaunchError& failure) {
    shared->mailbox.Post([shared, failure] {
      if (shared->shown) ShowException(failure);
    });
  };
}

}  // namespace kobalnch
