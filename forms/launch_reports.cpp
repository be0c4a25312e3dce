#include "forms/launch_reports.h"

#include <QMetaObject>
#include <QObject>

#include "platform/errors/handler_failure.h"

namespace kobalnch {

LaunchReports::LaunchReports(QObject& receiver) : shared_(std::make_shared<Shared>(&receiver)) {}

LaunchReports::~LaunchReports() {
  const std::lock_guard lock(shared_->mutex);
  shared_->receiver = nullptr;
}

LaunchReport LaunchReports::Report() const {
  return [shared = shared_](const ELaunchError& failure) {
    // Held while the call is posted, so that the receiver cannot go in between; once posted,
    // the call goes with the receiver if the receiver goes first.
    const std::lock_guard lock(shared->mutex);
    if (shared->receiver == nullptr) return;
    QMetaObject::invokeMethod(
        shared->receiver, [failure] { ShowException(failure); }, Qt::QueuedConnection);
  };
}

}  // namespace kobalnch
