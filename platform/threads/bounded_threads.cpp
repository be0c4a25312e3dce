#include "platform/threads/bounded_threads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/errors/io_error_table.h"

namespace kobalnch {

namespace {

// A thread whose lane has no more work waits this long for the next task of any lane before it
// ends, and no more than this many wait so: calls that come in a row (the readings at start,
// Runs pressed one after the other) need not each make a thread of their own.
constexpr auto kIdleWait = std::chrono::seconds(1);
constexpr std::size_t kMostIdle = 2;

struct Lane {
  int running = 0;
  std::deque<std::shared_ptr<LaneTask>> waiting;
};

// A thread waiting for its next task: given one, with the lane it belongs to, by RunOnLane.
struct Idle {
  std::condition_variable woken;
  std::shared_ptr<LaneTask> task;
  std::string lane;
};

// Every lane, under one lock. Never destroyed: a thread stuck on a volume may come back to it
// while the program ends.
struct Lanes {
  std::mutex mutex;
  std::map<std::string, Lane> byName;
  int running = 0;
  std::vector<Idle*> idle;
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

// Waits a while for a task of any lane, which RunOnLane has then counted as running there;
// returns false when none came (or enough threads wait already) and the thread is to end.
bool AwaitNextLane(std::string& name, std::shared_ptr<LaneTask>& task) {
  Lanes& lanes = AllLanes();
  std::unique_lock lock(lanes.mutex);
  if (lanes.idle.size() >= kMostIdle) return false;
  Idle idle;
  lanes.idle.push_back(&idle);
  if (!idle.woken.wait_for(lock, kIdleWait, [&] { return idle.task != nullptr; })) {
    std::erase(lanes.idle, &idle);
    return false;
  }
  task = std::move(idle.task);
  name = std::move(idle.lane);
  return true;
}

// A lane's thread: runs its task, then those that waited for the lane, one after the other,
// then those of whichever lane gives it the next while it waits.
void Serve(std::string name, std::shared_ptr<LaneTask> task) {
  do {
    while (task != nullptr) {
      task->Run();
      task = NextOrLeave(name);
    }
  } while (AwaitNextLane(name, task));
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
  if (!lanes.idle.empty()) {
    Idle* idle = lanes.idle.back();
    lanes.idle.pop_back();
    idle->task = std::move(task);
    idle->lane = name;
    idle->woken.notify_one();
  } else {
    try {
      // Detached: a thread that waits for ever on a volume must not hold up the program's end.
      std::thread(Serve, name, std::move(task)).detach();
    } catch (const std::system_error& error) {
      if (lane.running == 0) lanes.byName.erase(name);
      throw InOutError(error.code().value(), IoTarget::Directory);
    }
  }
  ++lane.running;
  ++lanes.running;
}

int LaneThreadsRunning() {
  Lanes& lanes = AllLanes();
  const std::lock_guard lock(lanes.mutex);
  return lanes.running;
}

int LaneThreadsIdle() {
  Lanes& lanes = AllLanes();
  const std::lock_guard lock(lanes.mutex);
  return static_cast<int>(lanes.idle.size());
}

}  // namespace kobalnch
