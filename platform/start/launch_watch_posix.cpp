// One thread per launch: it passes the launch's error output on, keeps the emulator's last
// lines, tells how the emulator ended, and reaps the process as soon as it ends (through a
// process descriptor where the system has them).
#include "platform/start/launch_watch_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/errors/error_classes.h"
#include "platform/folders/descriptor_posix.h"

namespace kobalnch {

namespace {

// How much of the error output is kept for the report, and how many of its lines are told.
constexpr std::size_t kKeptBytes = 4096;
constexpr std::size_t kToldLines = 5;

// The system tells no change of a memory file, so the watcher looks for new output: soon after
// the last, less often while the launch is quiet.
constexpr int kFirstLookMs = 50;
constexpr int kLongestLookMs = 1000;

// The highest signal number a shell's status 128 + N can stand for.
constexpr int kHighestSignal = 64;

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

void CountLaunch(int change) {
  Running& running = RunningLaunches();
  const std::lock_guard lock(running.mutex);
  running.count += change;
  if (running.count == 0) running.changed.notify_all();
}

// The last lines of `text` that hold something, at most kToldLines, each without a CR at its
// end.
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

std::string SignalName(int signal) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 32)
  const char* name = ::sigdescr_np(signal);
  return name != nullptr ? name : "";
#else
  return "";
#endif
}

// An error output of the launch: a memory file that the launch appends to and this watcher
// reads from where it last stopped, keeping what it reads for the report where asked.
class ErrorOutput {
 public:
  ErrorOutput(int file, bool keeping) : file_(file), keeping_(keeping) {}

  // Passes on what is new, keeping it for the report until KeepNoMore; returns whether there
  // was anything.
  bool PassOnNew() {
    bool any = false;
    char buffer[4096];
    for (;;) {
      const ssize_t count = ::pread(file_.get(), buffer, sizeof buffer, passedOn_);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      any = true;
      passedOn_ += count;
      WriteToStandardError(buffer, static_cast<std::size_t>(count));
      if (keeping_) {
        kept_.append(buffer, static_cast<std::size_t>(count));
        if (kept_.size() > kKeptBytes) kept_.erase(0, kept_.size() - kKeptBytes);
      }
    }
    // What has been passed on needs no memory any more. (Where the system cannot free it, it
    // stays until the launch ends: nothing the user needs to know.)
    const off_t whole = passedOn_ - passedOn_ % static_cast<off_t>(sizeof buffer);
    if (whole > freed_ && ::fallocate(file_.get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                                      freed_, whole - freed_) == 0) {
      freed_ = whole;
    }
    return any;
  }

  // The emulator's last lines, from what was kept.
  std::vector<std::string> LastLinesKept() const { return LastLines(kept_); }

  // What comes after the emulator has ended is only passed on.
  void KeepNoMore() { keeping_ = false; }

 private:
  static void WriteToStandardError(const char* bytes, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
      const ssize_t written = ::write(STDERR_FILENO, bytes + done, count - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;  // this program's own standard error is gone: nothing to pass on to
      done += static_cast<std::size_t>(written);
    }
  }

  Descriptor file_;
  off_t passedOn_ = 0;
  off_t freed_ = 0;
  bool keeping_;
  std::string kept_;
};

struct Launch {
  pid_t process = 0;
  int emulatorErrors = -1;
  int typedLinesErrors = -1;
  int emulatorStatus = -1;
};

class Watch {
 public:
  Watch(const Launch& launch, LaunchEnded ended)
      : launch_(launch),
        errors_(launch.emulatorErrors, /*keeping=*/true),
        typedLinesErrors_(launch.typedLinesErrors, /*keeping=*/false),
        ended_(std::move(ended)) {}

  void Run() {
#ifdef SYS_pidfd_open
    const int ending = static_cast<int>(::syscall(SYS_pidfd_open, launch_.process, 0));
#else
    const int ending = -1;
#endif
    std::string status;  // what the status pipe has brought so far
    const int statusPipe = launch_.emulatorStatus;
    ::fcntl(statusPipe, F_SETFL, ::fcntl(statusPipe, F_GETFL) | O_NONBLOCK);
    bool statusOpen = true;  // until the runner has closed the pipe
    int lookMs = kFirstLookMs;
    for (;;) {
      pollfd watched[2] = {{ending, POLLIN, 0}, {statusOpen ? statusPipe : -1, POLLIN, 0}};
      if (::poll(watched, 2, lookMs) < 0 && errno != EINTR) {
        lookMs = kLongestLookMs;  // nothing to wait on: look from time to time
      }
      // Both are passed on, whichever had something new.
      const bool freshErrors = errors_.PassOnNew();
      const bool freshTypedLinesErrors = typedLinesErrors_.PassOnNew();
      const bool fresh = freshErrors || freshTypedLinesErrors;
      lookMs = fresh ? kFirstLookMs : std::min(lookMs * 2, kLongestLookMs);
      if (watched[1].revents != 0) statusOpen = ReadStatus(statusPipe, status);
      TellFromShell(status);
      if (ending >= 0 && watched[0].revents == 0) continue;
      int waitStatus = 0;
      const pid_t reaped = ::waitpid(launch_.process, &waitStatus, ending >= 0 ? 0 : WNOHANG);
      if (reaped == 0 || (reaped < 0 && errno == EINTR)) continue;
      // The process has ended: what it wrote is all there.
      errors_.PassOnNew();
      typedLinesErrors_.PassOnNew();
      ReadStatus(statusPipe, status);
      TellFromShell(status);
      if (reaped < 0) {
        TellNotKnown(errno);
      } else {
        TellFromWait(waitStatus);
      }
      break;
    }
    ::close(statusPipe);
    if (ending >= 0) ::close(ending);
  }

 private:
  // Adds what the status pipe holds now (it does not block) to `status`; false at the pipe's end.
  static bool ReadStatus(int pipe, std::string& status) {
    char buffer[64];
    for (;;) {
      const ssize_t count = ::read(pipe, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return errno == EAGAIN;
      if (count == 0) return false;
      if (status.size() < sizeof buffer) status.append(buffer, static_cast<std::size_t>(count));
    }
  }

  // The status as the shell wrote it, once its line is whole: 128 + N for an end by signal N.
  void TellFromShell(const std::string& status) {
    if (told_ || status.find('\n') == std::string::npos) return;
    int code = 0;
    try {
      code = std::stoi(status);
    } catch (const std::exception&) {
      return;  // not the runner's line: the process's own end will be told
    }
    LaunchEnd end;
    end.signalled = code > 128 && code <= 128 + kHighestSignal;
    end.status = end.signalled ? code - 128 : code;
    Tell(end);
  }

  void TellFromWait(int waitStatus) {
    LaunchEnd end;
    end.signalled = WIFSIGNALED(waitStatus);
    end.status = end.signalled ? WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
    Tell(end);
  }

  void TellNotKnown(int error) {
    LaunchEnd end;
    end.notKnownBecause = ::strerror(error);
    Tell(end);
  }

  void Tell(LaunchEnd& end) {
    if (told_) return;
    told_ = true;
    if (end.signalled) end.signalName = SignalName(end.status);
    end.lastErrorLines = errors_.LastLinesKept();
    errors_.KeepNoMore();
    if (ended_) ended_(end);
  }

  Launch launch_;
  ErrorOutput errors_;  // the emulator's
  ErrorOutput typedLinesErrors_;
  LaunchEnded ended_;
  bool told_ = false;
};

}  // namespace

void WatchLaunch(pid_t process, int emulatorErrors, int typedLinesErrors, int emulatorStatus,
                 LaunchEnded ended) {
  const Launch launch{process, emulatorErrors, typedLinesErrors, emulatorStatus};
  CountLaunch(+1);
  try {
    std::thread([launch, ended = std::move(ended)] {
      // Signals belong to the program's other threads; a write to a standard error that no one
      // reads fails here instead of ending the program.
      sigset_t all;
      sigfillset(&all);
      ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
      Watch(launch, ended).Run();
      CountLaunch(-1);
    }).detach();
  } catch (const std::system_error& error) {
    CountLaunch(-1);
    for (const int descriptor : {emulatorErrors, typedLinesErrors, emulatorStatus}) {
      ::close(descriptor);
    }
    throw NotStartedError("no thread can watch it: " +
                          std::string(::strerror(error.code().value())));
  }
}

void WaitForRunningLaunches() {
  Running& running = RunningLaunches();
  std::unique_lock lock(running.mutex);
  running.changed.wait(lock, [&] { return running.count == 0; });
}

}  // namespace kobalnch
