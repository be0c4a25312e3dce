// One thread per launch: it passes the launch's error output on, keeps its last lines, and
// reaps the process as soon as it ends (through a process descriptor where the system has
// them, so that a program that the launch left running with the pipe open does not delay it).
#include "platform/start/launch_watch_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kobalnch {

namespace {

// How much of the error output is kept for the report, and how many of its lines are told.
constexpr std::size_t kKeptBytes = 4096;
constexpr std::size_t kToldLines = 5;

struct Running {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
};

// Never destroyed: the watchers are detached, and one may still be telling its end while the
// program exits.
Running& RunningLaunches() {
  static Running* const running = new Running;
  return *running;
}

// The last lines of `text` that hold something, at most kToldLines.
std::vector<std::string> LastLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type end = text.size();
  while (end > 0 && lines.size() < kToldLines) {
    const auto start = text.rfind('\n', end - 1);
    const auto from = start == std::string::npos ? 0 : start + 1;
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.insert(lines.begin(), line);
    if (start == std::string::npos) break;
    end = start;
  }
  return lines;
}

class Watch {
 public:
  Watch(pid_t process, int errors, LaunchEnded ended)
      : process_(process), errors_(errors), ended_(std::move(ended)) {}

  void Run() {
    // Signals belong to the program's other threads; a write to a standard error that no one
    // reads fails here instead of ending the program.
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
#ifdef SYS_pidfd_open
    const int ending = static_cast<int>(::syscall(SYS_pidfd_open, process_, 0));
#else
    const int ending = -1;
#endif
    if (ending >= 0) {
      ::fcntl(errors_, F_SETFL, ::fcntl(errors_, F_GETFL) | O_NONBLOCK);
      PassOnUntilTheEnd(ending);
      ::close(ending);
      if (errors_ >= 0) ::fcntl(errors_, F_SETFL, ::fcntl(errors_, F_GETFL) & ~O_NONBLOCK);
    }
    // What is left, until every writer has closed the pipe.
    while (errors_ >= 0 && PassOn() > 0) {
    }
    if (!reaped_) Reap();
    if (errors_ >= 0) ::close(errors_);
  }

 private:
  // Passes the output on while the process runs; reaps it the moment it ends.
  void PassOnUntilTheEnd(int ending) {
    while (!reaped_ && errors_ >= 0) {
      pollfd watched[2] = {{errors_, POLLIN, 0}, {ending, POLLIN, 0}};
      if (::poll(watched, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (watched[0].revents != 0) {
        while (PassOn() > 0) {
        }
      }
      if (watched[1].revents != 0) {
        while (PassOn() > 0) {  // what it wrote just before it ended belongs to the report
        }
        Reap();
      }
    }
  }

  // One read from the pipe, passed on and kept; 0 at its end (then the pipe is closed), -1 when
  // nothing is there now.
  ssize_t PassOn() {
    char buffer[4096];
    const ssize_t count = ::read(errors_, buffer, sizeof buffer);
    if (count < 0) return errno == EINTR ? 1 : -1;
    if (count == 0) {
      ::close(errors_);
      errors_ = -1;
      return 0;
    }
    for (ssize_t done = 0; done < count;) {
      const ssize_t written = ::write(STDERR_FILENO, buffer + done, count - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;  // this program's own standard error is gone: nothing to pass on to
      done += written;
    }
    if (!reaped_) {
      kept_.append(buffer, static_cast<std::size_t>(count));
      if (kept_.size() > kKeptBytes) kept_.erase(0, kept_.size() - kKeptBytes);
    }
    return count;
  }

  void Reap() {
    int status = 0;
    while (::waitpid(process_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    LaunchEnd end;
    end.signalled = WIFSIGNALED(status);
    end.status = end.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    end.lastErrorLines = LastLines(kept_);
    if (ended_) ended_(end);
    Running& running = RunningLaunches();
    const std::lock_guard lock(running.mutex);
    --running.count;
    running.changed.notify_all();
  }

  pid_t process_;
  int errors_;
  LaunchEnded ended_;
  bool reaped_ = false;
  std::string kept_;
};

}  // namespace

void WatchLaunch(pid_t process, int errors, LaunchEnded ended) {
  Running& running = RunningLaunches();
  {
    const std::lock_guard lock(running.mutex);
    ++running.count;
  }
  try {
    std::thread([watch = Watch(process, errors, std::move(ended))]() mutable {
      watch.Run();
    }).detach();
  } catch (...) {
    const std::lock_guard lock(running.mutex);
    --running.count;
    throw;
  }
}

void WaitForRunningLaunches() {
  Running& running = RunningLaunches();
  std::unique_lock lock(running.mutex);
  running.changed.wait(lock, [&] { return running.count == 0; });
}

}  // namespace kobalnch
