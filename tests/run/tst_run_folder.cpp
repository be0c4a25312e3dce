// A Run while a change of folder is under way: the change has entered its folder (the process's
// current directory) and its reading is held, and the Run's go.Bat lands in the folder that the
// browser names as shown at that moment, and nowhere else.
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "controls/folder_listing.h"
#include "launch/run_command.h"
#include "test_support.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// Holds the reading of one folder until it is opened; tells when a reading waits there.
class ReadingGate {
 public:
  void waitHere() {
    std::unique_lock lock(mutex_);
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  bool someoneWaits() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return waiting_; });
  }
  void open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool waiting_ = false;
  bool open_ = false;
};

}  // namespace

class TestRunFolder : public QObject {
  Q_OBJECT

 private slots:
  void runDuringAChangeActsInTheFolderShown();
};

void TestRunFolder::runDuringAChangeActsInTheFolderShown() {
  WorkingDirectory dir;
  const fs::path shown = dir.path() / "shown";
  const fs::path next = dir.path() / "next";
  fs::create_directories(shown);
  fs::create_directories(next);
  fs::current_path(shown);
  auto gate = std::make_shared<ReadingGate>();
  FolderCalls calls;
  calls.read = [gate, next](const FolderDescriptor& folder, const std::optional<WildcardMask>& mask,
                            bool subDirectories, const std::atomic<bool>* stop) {
    if (FolderPath(folder) == next.string()) gate->waitHere();
    return ReadFolder(folder.Get(), mask, subDirectories, stop);
  };
  FolderListing listing(nullptr, calls);
  QSignalSpy ended(&listing, &FolderListing::ended);
  listing.show();
  QVERIFY(ended.wait(20000));
  const auto letGo = qScopeGuard([&] { gate->open(); });

  listing.setDirectory(next.string());
  QVERIFY(gate->someoneWaits());
  QCOMPARE(fs::current_path(), next);  // the change has entered its folder
  const fs::path named = listing.directory();
  std::vector<std::string> started;
  LaunchBatch({listing.shownFolder(), listing.directory()}, "Ko-Ba! game.pce\r\n",
              [&](const BatchFile& batch) { started.push_back(batch.folder.path); });

  QCOMPARE(started, std::vector<std::string>{named.string()});
  QCOMPARE(ReadBytes(named / "go.Bat"), std::string("Ko-Ba! game.pce\r\n"));
  const fs::path other = named == shown ? next : shown;
  QVERIFY2(!fs::exists(other / "go.Bat"), "go.Bat was written in a folder not shown");
  gate->open();
  QVERIFY(ended.wait(20000));
}

QTEST_GUILESS_MAIN(TestRunFolder)
#include "tst_run_folder.moc"
