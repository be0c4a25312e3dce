#include "widgets/launch_reports.h"

#include <cstdio>

#include "platform/errors/handler_failure.h"
#include "platform_qt/threads/thread_mailbox.h"

namespace kobalnch {

namespace {

// A report no window will show: the user still reads it in the terminal or the session's log.
void WriteToStandardError(const std::string& message) {
  std::fprintf(stderr, "%s.\n", message.c_str());
}

}  // namespace

LaunchReports::LaunchReports() : shared_(std::make_shared<Shared>(ThreadMailbox::OfThisThread())) {}

// Runs on the thread that shows the reports, as the reports do: no report is shown after this,
// and the mailbox's event loop may never run again to carry those on their way.
LaunchReports::~LaunchReports() {
  const std::lock_guard lock(shared_->mutex);
  shared_->shown = false;
  for (const std::string& message : shared_->waiting) WriteToStandardError(message);
  shared_->waiting.clear();
}

LaunchReport LaunchReports::Report() const {
  return [shared = shared_](const ELaunchError& failure) {
    const std::lock_guard lock(shared->mutex);
    if (!shared->shown) {
      WriteToStandardError(failure.what());
      return;
    }
    shared->waiting.emplace_back(failure.what());
    shared->mailbox.Post([shared] {
      std::string message;
      {
        const std::lock_guard taken(shared->mutex);
        if (!shared->shown || shared->waiting.empty()) return;
        message = std::move(shared->waiting.front());
        shared->waiting.pop_front();
      }
      ShowException(ELaunchError(message));
    });
  };
}

}  // namespace kobalnch
