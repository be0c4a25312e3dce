// A thousand Run actions in a row: every one starts the emulator, and none leaves a zombie
// process, a file descriptor, a thread or memory behind.
#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "run_fixtures.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

int Threads() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// Children of this process that have ended but were never waited for.
int Zombies() {
  int zombies = 0;
  const std::string self = std::to_string(::getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state, parent;
    if (!(stat >> pid >> name >> state >> parent)) continue;
    if (parent == self && state == "Z") ++zombies;
  }
  return zombies;
}

// The heap memory in use, in KiB.
long HeapInUseKiB() { return static_cast<long>(mallinfo2().uordblks / 1024); }

}  // namespace

class TestRunLoad : public QObject {
  Q_OBJECT

 private slots:
  void thousandRunsLeaveNothingBehind();
};

void TestRunLoad::thousandRunsLeaveNothingBehind() {
  constexpr int kWarmUp = 100;
  constexpr int kRuns = 1000;
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));

  // Each Run rewrites the batch file, so the next one waits until the emulator of this one has
  // started: a command interpreter that had not yet read the file would read the next command.
  const auto run = [&](int times) {
    for (int done = 0; done < times; ++done) {
      const int before = fixture.started();
      if (!fixture.run()) return false;
      if (!WaitFor([&] { return fixture.started() > before; })) return false;
    }
    return true;
  };
  QVERIFY(run(kWarmUp));
  QVERIFY(fixture.waitForRuns(kWarmUp));
  WaitForRunningLaunches();
  // Each launch's watching thread ends soon after its launch has been told.
  const int threads = Threads();
  const int descriptors = OpenDescriptors();
  const long memory = HeapInUseKiB();

  QVERIFY2(run(kRuns - kWarmUp), "a Run did not start the emulator");
  QVERIFY(fixture.waitForRuns(kRuns));
  WaitForRunningLaunches();

  QCOMPARE(Zombies(), 0);
  QVERIFY2(WaitFor([&] { return Threads() <= threads; }),
           qPrintable(QString("%1 threads, %2 before").arg(Threads()).arg(threads)));
  // (Fewer is fine: the toolkit and the sanitizers' runtime open and close a few of their own.)
  QVERIFY2(OpenDescriptors() <= descriptors,
           qPrintable(
               QString("%1 descriptors open, %2 before").arg(OpenDescriptors()).arg(descriptors)));
  const long growth = HeapInUseKiB() - memory;
  qInfo("heap in use grew by %ld KiB over %d runs", growth, kRuns - kWarmUp);
  QVERIFY2(growth < 32, qPrintable(QString("memory grew by %1 KiB").arg(growth)));
  QCOMPARE(fixture.memoText(), std::string("Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce"));
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
}

KOBALNCH_APP_TEST_MAIN(TestRunLoad)
#include "tst_run_load.moc"
