// A program started for a measurement, with a fresh HOME of its own (removed when it ends), so
// that no settings or caches of an earlier round carry over. Its CPU time and peak memory come
// from the kernel's own accounts of the process.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench {

class ChildProcess {
 public:
  // Starts `argv` (argv[0] a path) in the current directory; throws std::runtime_error.
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();  // ends it if still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Waits until the process has used no CPU for a while (at most `longest`).
  void WaitUntilIdle(std::chrono::milliseconds longest = std::chrono::seconds(5)) const;
  // The most memory it has held resident so far, in MiB.
  double PeakMiB() const;
  // The CPU time it has used so far, every thread's, ended ones too, in milliseconds; in the
  // kernel's clock ticks (10 ms), so for telling work from idleness.
  double CpuMsInTicks() const;
  // The CPU time of its threads now alive, in nanoseconds (the scheduler's accounts).
  double LiveCpuNs() const;
  // Ends it and returns the CPU time it used in all, every thread's, ended ones too (from
  // wait4, to the microsecond), in milliseconds.
  double EndAndCpuMs();

 private:
  std::string home_;
  pid_t pid_ = -1;
};

}  // namespace bench
