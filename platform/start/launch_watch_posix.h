// Watching a started launch without waiting for it: POSIX only.
#pragma once

#include <sys/types.h>

#include <memory>

#include "platform/start/start_request.h"

namespace kobalnch {

// The watch of one launch, on a thread of its own that is made before the launch starts, so
// that no launch runs unwatched. While the launch runs, what it appends to its error outputs
// (the emulator's and the typed lines', memory files that only the front end and the launch
// hold: no reader that the game needs) goes on to this process's standard error, and the
// emulator's last lines are kept. The emulator's end is told to `ended` once: when the
// launch writes the emulator's status on its status pipe, or else when the launch's process
// ends; the process is reaped as soon as it ends, whatever other programs still hold its error
// output. The launch counts as running (WaitForRunningLaunches) from the watcher's making until
// its process has ended.
class LaunchWatcher {
 public:
  // Throws ELaunchError ("Ko-Ba! could not be started: ...") when no thread can be made.
  explicit LaunchWatcher(LaunchEnded ended);
  // A launch never handed over (it could not be started) ends the thread.
  ~LaunchWatcher();
  LaunchWatcher(const LaunchWatcher&) = delete;
  LaunchWatcher& operator=(const LaunchWatcher&) = delete;

  // Hands the started launch over: its process, its two error outputs and the read end of its
  // status pipe. Takes the descriptors over.
  void Watch(pid_t process, int emulatorErrors, int typedLinesErrors, int emulatorStatus);

  struct Handover;

 private:
  std::shared_ptr<Handover> handover_;
};

}  // namespace kobalnch
