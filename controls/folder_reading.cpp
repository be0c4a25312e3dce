#include "controls/folder_reading.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace kobalnch {

// What the reading thread and the GUI thread share. The receiver is cleared, under the lock,
// when the reading is abandoned, so the thread never posts to an object that is gone.
struct FolderReading::Shared {
  std::mutex mutex;
  QObject* receiver;
  std::atomic<bool> stop{false};
  Done done;  // called on the receiver's thread only
};

FolderReading::FolderReading(QObject* receiver, std::string directory,
                             std::optional<WildcardMask> mask, bool subDirectories, Done done)
    : shared_(std::make_shared<Shared>()) {
  shared_->receiver = receiver;
  shared_->done = std::move(done);
  // Detached: a thread that waits on a volume that never answers must not hold up the end of
  // the program either.
  std::thread([shared = shared_, directory = std::move(directory), mask = std::move(mask),
               subDirectories] {
    DirectoryContents contents = ReadDirectory(directory, mask, subDirectories, &shared->stop);
    const std::lock_guard lock(shared->mutex);
    if (shared->receiver == nullptr) return;
    QMetaObject::invokeMethod(
        shared->receiver,
        [shared, contents = std::move(contents)]() mutable {
          if (!shared->stop) shared->done(std::move(contents));
        },
        Qt::QueuedConnection);
  }).detach();
}

FolderReading::~FolderReading() {
  const std::lock_guard lock(shared_->mutex);
  shared_->stop = true;
  shared_->receiver = nullptr;
}

}  // namespace kobalnch
