// A program started for a measurement, with a fresh HOME of its own (removed when it ends), so
// that no settings or caches of an earlier round carry over. Its CPU time and peak memory come
// from the kernel's own accounts of the process. A program that runs in a child of the process
// started (kobalnch does, so that the process started ends as the program does) is measured
// with that child: its threads, its folder, its memory, and its CPU time added to the starter's.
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
  // The process the program runs in: the process started's only child where it has one, else
  // the process started.
  pid_t ProgramPid() const;
  // Waits until the process has used no CPU for a while (at most `longest`).
  void WaitUntilIdle(std::chrono::milliseconds longest = std::chrono::seconds(5)) const;
  // The most memory it has held resident so far, in MiB. Where the program runs in a child:
  // the pages resident in either process now, each once, plus the program's peak beyond what
  // it holds now (the child's own count leaves out pages that only the process started has
  // touched since the fork, and those of the libraries it has not touched again).
  double PeakMiB() const;
  // The CPU time the program has used so far, every thread's, ended ones too, in milliseconds; in
  // the kernel's clock ticks (10 ms), so for telling work from idleness.
  double CpuMsInTicks() const;
  // The CPU time of its threads now alive (the process started's and the program's), in
  // nanoseconds (the scheduler's accounts).
  double LiveCpuNs() const;
  // Ends it and returns the CPU time it used in all, every thread's, ended ones too, the
  // program's child's included (from wait4, to the microsecond), in milliseconds.
  double EndAndCpuMs();

 private:
  // Ends the program's child, where it runs in one, and waits until the process started has
  // reaped it: its window is gone, and the process started's account holds its CPU time.
  void EndProgramChild() const;

  std::string home_;
  pid_t pid_ = -1;
};

}  // namespace bench
