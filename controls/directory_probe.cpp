#include "controls/directory_probe.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/mounted_volumes.h"

namespace kobalnch {

namespace {

// How long the GUI thread waits for an answer before it goes on and lets the answer come later:
// short enough for the window to answer keys and paint throughout.
constexpr std::chrono::milliseconds kMoment(50);

}  // namespace

struct DirectoryProbe::Shared {
  std::mutex mutex;
  std::condition_variable done;
  bool answered = false;
  QObject* receiver;  // cleared, under the lock, when the probe is abandoned
  std::function<void()> answeredLater;
};

DirectoryProbe::DirectoryProbe(QObject* receiver, const std::string& directory,
                               std::function<void()> answered) {
  if (!PathMayStopAnswering(directory)) return;
  shared_ = std::make_shared<Shared>();
  shared_->receiver = receiver;
  shared_->answeredLater = std::move(answered);
  // Detached: a thread that waits for ever on a volume must not hold up the program's end.
  std::thread([shared = shared_, directory] {
    // The look-ups and the permission check that entering the directory makes.
    std::error_code error;
    bool enterable = std::filesystem::is_directory(directory, error);
#ifndef _WIN32
    enterable = enterable && access(directory.c_str(), X_OK) == 0;
#endif
    static_cast<void>(enterable);  // the verdict comes from entering the directory
    const std::lock_guard lock(shared->mutex);
    shared->answered = true;
    shared->done.notify_all();
    if (shared->receiver == nullptr) return;
    QMetaObject::invokeMethod(
        shared->receiver,
        [shared] {
          if (shared->receiver != nullptr) shared->answeredLater();
        },
        Qt::QueuedConnection);
  }).detach();
  std::unique_lock lock(shared_->mutex);
  answeredAtOnce_ = shared_->done.wait_for(lock, kMoment, [this] { return shared_->answered; });
  if (answeredAtOnce_) shared_->receiver = nullptr;  // nothing more to tell
}

DirectoryProbe::~DirectoryProbe() {
  if (shared_ == nullptr) return;
  const std::lock_guard lock(shared_->mutex);
  shared_->receiver = nullptr;
}

}  // namespace kobalnch
