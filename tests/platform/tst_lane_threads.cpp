// The lanes' threads: a call that comes while a thread waits for more work is run on it, a
// lane never runs more calls at once than its bound, and a thread that waits in vain ends.
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/threads/bounded_threads.h"
#include "test_support.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// A call that notes the thread it ran on, and waits for its gate while the gate is closed.
class Call : public LaneTask {
 public:
  explicit Call(bool gated = false) : open_(!gated) {}
  void Run() override {
    thread_ = std::this_thread::get_id();
    started_ = true;
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [&] { return open_; });
    lock.unlock();
    done_ = true;
  }
  bool Abandoned() const override { return false; }

  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  bool started() const { return started_; }
  bool done() const { return done_; }
  std::thread::id thread() const { return thread_; }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_;
  std::atomic<bool> started_{false}, done_{false};
  std::thread::id thread_;
};

bool AllEnded() {
  return WaitFor([] { return LaneThreadsRunning() == 0 && LaneThreadsIdle() == 0; });
}

}  // namespace

class TestLaneThreads : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(AllEnded()); }
  void callsInARowShareAThread();
  void aLaneKeepsItsBoundWhileThreadsWait();
  void threadsThatWaitInVainEnd();
};

void TestLaneThreads::callsInARowShareAThread() {
  const auto first = std::make_shared<Call>();
  RunOnLane("first folder", first);
  QVERIFY(WaitFor([&] { return first->done() && LaneThreadsRunning() == 0; }));
  QVERIFY(WaitFor([] { return LaneThreadsIdle() == 1; }));
  const auto second = std::make_shared<Call>();
  RunOnLane("another folder", second);
  QVERIFY(WaitFor([&] { return second->done(); }));
  QCOMPARE(second->thread(), first->thread());
}

void TestLaneThreads::aLaneKeepsItsBoundWhileThreadsWait() {
  // Threads waiting for work, more than the lane may use.
  std::vector<std::shared_ptr<Call>> quick;
  for (int i = 0; i < kThreadsPerLane + 1; ++i) quick.push_back(std::make_shared<Call>(true));
  for (std::size_t i = 0; i < quick.size(); ++i) RunOnLane("quick " + std::to_string(i), quick[i]);
  QVERIFY(WaitFor([&] {
    return std::all_of(quick.begin(), quick.end(), [](auto& c) { return c->started(); });
  }));
  for (const auto& call : quick) call->Open();
  QVERIFY(WaitFor([] { return LaneThreadsRunning() == 0 && LaneThreadsIdle() > 0; }));

  // A lane that holds its every thread runs the next call only when one of them is free.
  std::vector<std::shared_ptr<Call>> held;
  for (int i = 0; i < kThreadsPerLane + 1; ++i) {
    held.push_back(std::make_shared<Call>(true));
    RunOnLane("held volume", held.back());
  }
  QCOMPARE(LaneThreadsRunning(), kThreadsPerLane);  // the third waits, whatever thread is idle
  QVERIFY(WaitFor([&] { return held[0]->started() && held[1]->started(); }));
  QVERIFY(!held[2]->started());
  held[0]->Open();
  QVERIFY(WaitFor([&] { return held[2]->started(); }));
  held[1]->Open();
  held[2]->Open();
  QVERIFY(WaitFor([&] { return held[2]->done() && LaneThreadsRunning() == 0; }));
}

void TestLaneThreads::threadsThatWaitInVainEnd() {
  const int threadsBefore = ThreadCount();
  std::vector<std::shared_ptr<Call>> calls;
  for (int i = 0; i < 4; ++i) {
    calls.push_back(std::make_shared<Call>(true));
    RunOnLane("folder " + std::to_string(i), calls.back());
  }
  QVERIFY(WaitFor([&] { return ThreadCount() == threadsBefore + 4; }));
  for (const auto& call : calls) call->Open();
  QVERIFY(WaitFor([] { return LaneThreadsRunning() == 0; }));
  QVERIFY(LaneThreadsIdle() <= 2);  // the rest end at once
  QVERIFY(AllEnded());
  QVERIFY(WaitFor([&] { return ThreadCount() == threadsBefore; }));
}

QTEST_GUILESS_MAIN(TestLaneThreads)
#include "tst_lane_threads.moc"
