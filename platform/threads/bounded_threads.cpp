#include "platform/threads/bounded_threads.h"

#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/errors/io_error_table.h"

namespace kobalnch {

namespace {

struct Lane {
  int running = 0;
  std::deque<std::shared_ptr<LaneTask>> waiting;
};

// Every lane, under one lock. Never destroyed: a thread stuck on a volume may come back to it
// while the program ends.
struct Lanes {
  std::mutex mutex;
  std::map<std::string, Lane> byName;
  int running = 0;
};

Lanes& AllLanes() {
  static Lanes* const lanes = new Lanes;
  return *lanes;
}

// The next task waiting in `name`, or none; with none, the calling thread leaves the lane.
std::shared_ptr<LaneTask> NextOrLeave(const std::string& name) {
  Lanes& lanes = AllLanes();
  const std::lock_guard lock(lanes.mutex);
  Lane& lane = lanes.byName[name];
  while (!lane.waiting.empty()) {
    std::shared_ptr<LaneTask> next = std::move(lane.waiting.front());
    lane.waiting.pop_front();
    if (!next->Abandoned()) return next;
  }
  --lane.running;
  --lanes.running;
  if (lane.running == 0) lanes.byName.erase(name);
  return nullptr;
}

// A lane's thread: runs its task, then those that waited for the lane, one after the other.
void Serve(const std::string& name, std::shared_ptr<LaneTask> task) {
  while (task != nullptr) {
    task->Run();
    task = NextOrLeave(name);
  }
}

}  // namespace

void RunOnLane(const std::string& name, std::shared_ptr<LaneTask> task) {
  Lanes& lanes = AllLanes();
  const std::lock_guard lock(lanes.mutex);
  Lane& lane = lanes.byName[name];
  if (lane.running >= kThreadsPerLane) {
    std::erase_if(lane.waiting, [](const auto& waiting) { return waiting->Abandoned(); });
    lane.waiting.push_back(std::move(task));
    return;
  }
  try {
    // Detached: a thread that waits for ever on a volume must not hold up the program's end.
    std::thread(Serve, name, std::move(task)).detach();
  } catch (const std::system_error& error) {
    if (lane.running == 0) lanes.byName.erase(name);
    throw InOutError(error.code().value(), IoTarget::Directory);
  }
  ++lane.running;
  ++lanes.running;
}

int LaneThreadsRunning() {
  Lanes& lanes = AllLanes();
  const std::lock_guard lock(lanes.mutex);
  return lanes.running;
}

}  // namespace kobalnch
