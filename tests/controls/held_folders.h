// Folders that stop answering on the test's word, in place of a volume whose server has gone:
// the folder listing's calls for a held folder (or anything below it) wait until it is let go.
// And a watchdog that tells when the GUI thread stops answering.
#pragma once

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "controls/folder_listing.h"
#include "platform/bounded_threads.h"

namespace kobalnch::test {

class HeldFolders {
 public:
  void hold(const std::string& folder) {
    const std::lock_guard lock(mutex_);
    held_.insert(folder);
  }
  void releaseAll() {
    const std::lock_guard lock(mutex_);
    held_.clear();
    changed_.notify_all();
  }
  // How many calls wait now.
  int waiting() {
    const std::lock_guard lock(mutex_);
    return waiting_;
  }
  // Waits while `path` lies in a held folder.
  void pass(const std::string& path) {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.wait(lock, [&] { return !isHeld(path); });
    --waiting_;
  }

  // The real calls, each first passing the folder it asks.
  static FolderCalls Calls(const std::shared_ptr<HeldFolders>& held) {
    FolderCalls calls;
    calls.open = [held](const std::string& path) {
      held->pass(path);
      return OpenFolder(path);
    };
    calls.reopen = [held](const FolderDescriptor& folder) {
      held->pass(FolderPath(folder));
      return ReopenFolder(folder);
    };
    return calls;
  }

 private:
  bool isHeld(const std::string& path) const {
    for (const std::string& folder : held_) {
      if (path == folder || path.starts_with(folder + "/")) return true;
    }
    return false;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> held_;
  int waiting_ = 0;
};

// While it lives, pings the GUI thread from a thread of its own and notes when an answer takes
// longer than `patience`; then it calls `unblock` (from its thread), so that the test can end.
class GuiWatchdog {
 public:
  explicit GuiWatchdog(std::function<void()> unblock,
                       std::chrono::milliseconds patience = std::chrono::milliseconds(100))
      : thread_([this, unblock = std::move(unblock), patience] {
          std::unique_lock lock(mutex_);
          while (!stop_) {
            const std::uint64_t ping = ++pings_;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, ping] {
                  const std::lock_guard answer(mutex_);
                  answered_ = ping;
                  changed_.notify_all();
                },
                Qt::QueuedConnection);
            if (!changed_.wait_for(lock, patience, [&] { return stop_ || answered_ == ping; })) {
              stalled_ = true;
              lock.unlock();
              unblock();
              lock.lock();
              changed_.wait(lock, [&] { return stop_ || answered_ == ping; });
            }
            changed_.wait_for(lock, std::chrono::milliseconds(5), [&] { return stop_.load(); });
          }
        }) {}
  ~GuiWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
      changed_.notify_all();
    }
    thread_.join();
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
  }
  GuiWatchdog(const GuiWatchdog&) = delete;
  GuiWatchdog& operator=(const GuiWatchdog&) = delete;

  // Whether the GUI thread once did not answer in time.
  bool stalled() const { return stalled_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> stalled_{false};
  std::uint64_t pings_ = 0;
  std::uint64_t answered_ = 0;
  std::thread thread_;
};

}  // namespace kobalnch::test
