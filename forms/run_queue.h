// The Runs the window has asked for, launched off the GUI thread one after the other in the
// order asked: writing go.Bat, looking for the emulator and starting it may wait on a volume,
// and the window must answer and paint meanwhile. A Run asked while one waits is queued behind
// it, never lost and never mixed with it; each keeps the bytes and the folder it was given.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "launch/run_command.h"
#include "platform/folders/launch_folder.h"

namespace kobalnch {

class OffThreadJob;

class RunQueue {
 public:
  // Told on the GUI thread when a Run's launch has answered: started, or failed (the failure
  // has gone to `report` by then).
  using Answered = std::function<void(bool started)>;

  // Each launch's own failures, and its watch's, go to `report`, from any thread; `starter`
  // makes a launch's start request (StartWatched(report) when none is given).
  explicit RunQueue(LaunchReport report, BatchStarter starter = {});
  // Runs not begun yet are dropped, each told to `report`; the one under way goes on unseen, its
  // failure still reported.
  ~RunQueue();
  RunQueue(const RunQueue&) = delete;
  RunQueue& operator=(const RunQueue&) = delete;

  // Launches `bytes` as go.Bat in `folder` (LaunchBatch) once the Runs before it have answered.
  // Raises EInOutError when no thread can be made for it; the Run is then dropped.
  void Add(LaunchFolder folder, std::string bytes, Answered answered);

  // How many Runs have not answered yet, the one under way included.
  int waiting() const { return static_cast<int>(runs_.size()); }

 private:
  struct Run {
    LaunchFolder folder;
    std::string bytes;
    Answered answered;
  };
  void startFirst();
  void answer(bool started);

  LaunchReport report_;
  BatchStarter starter_;
  std::deque<Run> runs_;
  std::unique_ptr<OffThreadJob> job_;
};

}  // namespace kobalnch
