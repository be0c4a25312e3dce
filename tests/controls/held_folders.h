// Folders that stop answering on the test's word, in place of a volume whose server has gone:
// the folder listing's calls for a held folder (or anything below it) wait until it is let go.
// And a watchdog that tells when the GUI thread stops answering.
#pragma once

#include <pthread.h>
#include <unistd.h>

#include <ctime>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "controls/folder_listing.h"
#include "platform/threads/bounded_threads.h"

namespace kobalnch::test {

class HeldFolders {
 public:
  // Which calls a hold stops: every call that asks the folder's volume (opening it, its path,
  // reading it), only its reading (a volume that stops once the folder is entered), or only the
  // call that makes it current (a volume that stops inside it: the system asks the volume
  // whether the folder may be entered).
  enum class Hold { Every, Reading, Entering };

  void hold(const std::string& folder, Hold calls = Hold::Every) {
    const std::lock_guard lock(mutex_);
    held_[static_cast<int>(calls)].insert(folder);
  }
  void releaseAll() {
    const std::lock_guard lock(mutex_);
    for (auto& folders : held_) folders.clear();
    changed_.notify_all();
  }
  // How many calls wait now.
  int waiting() {
    const std::lock_guard lock(mutex_);
    return waiting_;
  }
  // Waits while `path` lies in a folder held for `calls` (for Every: for any but Entering).
  void pass(const std::string& path, Hold calls = Hold::Every) {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.wait(lock, [&] { return !isHeld(path, calls); });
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
    calls.path = [held](const FolderDescriptor& folder) {
      held->pass(FolderPath(folder));
      return VerifiedFolderPath(folder);
    };
    calls.enter = [held](const FolderDescriptor& folder) {
      held->pass(FolderPath(folder), Hold::Entering);
      EnterFolder(folder);
    };
    calls.read = [held](const FolderDescriptor& folder, const std::optional<WildcardMask>& mask,
                        bool subDirectories, const std::atomic<bool>* stop) {
      held->pass(FolderPath(folder), Hold::Reading);
      return ReadFolder(folder.Get(), mask, subDirectories, stop);
    };
    return calls;
  }

 private:
  bool isHeld(const std::string& path, Hold calls) const {
    const auto within = [&](const std::set<std::string>& folders) {
      for (const std::string& folder : folders) {
        if (path == folder || path.starts_with(folder + "/")) return true;
      }
      return false;
    };
    if (calls == Hold::Entering) return within(held_[static_cast<int>(Hold::Entering)]);
    return within(held_[static_cast<int>(Hold::Every)]) ||
           (calls == Hold::Reading && within(held_[static_cast<int>(Hold::Reading)]));
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> held_[3];
  int waiting_ = 0;
};

// While it lives, a timer on the GUI thread beats every few milliseconds, and a thread of the
// watchdog's own notes when no beat has come for longer than `patience` while the GUI thread
// either waits in the system or has itself run for longer than `patience` since the last beat
// (busy, not merely waiting for a processor on a busy machine); it then calls `unblock` (from
// its thread), so that the test can end.
class GuiWatchdog {
 public:
  explicit GuiWatchdog(std::function<void()> unblock,
                       std::chrono::milliseconds patience = std::chrono::milliseconds(100))
      : lastBeat_(Now()),
        guiThread_(gettid()),
        guiClock_(GuiThreadClock()),
        busyAtLastBeat_(BusyTime(guiClock_)) {
    beat_.setInterval(std::chrono::milliseconds(5));
    QObject::connect(&beat_, &QTimer::timeout, [this] {
      busyAtLastBeat_ = BusyTime(guiClock_);
      lastBeat_ = Now();
    });
    beat_.start();
    thread_ = std::thread([this, unblock = std::move(unblock), patience] {
      std::unique_lock lock(mutex_);
      while (!stopped_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stop_; })) {
        if (Now() - lastBeat_ <= patience.count()) continue;
        if (!GuiThreadWaits() && BusyTime(guiClock_) - busyAtLastBeat_ <= patience.count())
          continue;
        stalled_ = true;
        lock.unlock();
        unblock();
        lock.lock();
      }
    });
  }
  ~GuiWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    stopped_.notify_all();
    thread_.join();
  }
  GuiWatchdog(const GuiWatchdog&) = delete;
  GuiWatchdog& operator=(const GuiWatchdog&) = delete;

  // Whether the GUI thread once did not answer in time.
  bool stalled() const { return stalled_; }

 private:
  // Whether the GUI thread sleeps in the system rather than runs or waits to run.
  bool GuiThreadWaits() const {
    std::ifstream stat("/proc/self/task/" + std::to_string(guiThread_) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto end = line.rfind(')');  // the state follows the thread's name in parentheses
    return end == std::string::npos || end + 2 >= line.size() || line[end + 2] != 'R';
  }

  // The clock of the processor time the calling thread (the GUI thread) has used.
  static clockid_t GuiThreadClock() {
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) != 0)
      throw std::runtime_error("no thread clock");
    return clock;
  }
  // Milliseconds of processor time on `clock`.
  static std::int64_t BusyTime(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return std::int64_t{time.tv_sec} * 1000 + time.tv_nsec / 1'000'000;
  }

  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  QTimer beat_;
  std::atomic<std::int64_t> lastBeat_;
  const pid_t guiThread_;
  const clockid_t guiClock_;
  std::atomic<std::int64_t> busyAtLastBeat_;
  std::atomic<bool> stalled_{false};
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace kobalnch::test
