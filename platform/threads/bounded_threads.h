// Threads for calls that may wait on a volume for ever (a network volume whose server has gone):
// each call runs on a thread of its own "lane" (one folder, one volume), and a lane never has
// more than a few threads, so a volume that holds every request holds only those.
#pragma once

#include <memory>
#include <string>

namespace kobalnch {

// The most threads that one lane runs at once.
inline constexpr int kThreadsPerLane = 2;

// A call to make on a thread of a lane.
class LaneTask : public std::enable_shared_from_this<LaneTask> {
 public:
  virtual ~LaneTask() = default;
  // Makes the call (once, on the lane's thread).
  virtual void Run() = 0;
  // Whether the call is no longer wanted: a task still waiting for its lane is then dropped.
  virtual bool Abandoned() const = 0;
};

// Runs `task` on a thread of `lane`: at once when the lane has fewer than kThreadsPerLane, else
// on the first of its threads that ends (unless the task is abandoned by then). Raises
// EInOutError with the system's message when no thread can be made now.
void RunOnLane(const std::string& lane, std::shared_ptr<LaneTask> task);

// How many threads of all lanes are running or waiting on the system right now.
int LaneThreadsRunning();

}  // namespace kobalnch
