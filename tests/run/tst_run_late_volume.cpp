// Run beside a volume that stops answering (run by tests/controls/late_volumes_test.sh, which
// mounts it privately): in a folder of that volume, and with the first search-path entry on it.
// The window answers meanwhile (a watchdog lets the volume answer again, and fails the test,
// should the GUI thread wait on it), a second Run waits behind the first, and each Run's outcome
// arrives when the volume answers.
#include <fcntl.h>
#include <unistd.h>

#include <QScopeGuard>

#include "held_folders.h"
#include "run_fixtures.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

const std::string kCommand = "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce";

std::string Env(const char* name) { return qEnvironmentVariable(name).toStdString(); }
std::string Toggling() { return Env("KOBALNCH_TOGGLING_MOUNT"); }

// The volume stops answering, or answers again (every request waiting is answered).
void Stop() { WriteBytes(Env("KOBALNCH_STOP_FLAG"), ""); }
void Restart() { fs::remove(Env("KOBALNCH_STOP_FLAG")); }

// Rereads the folder shown and waits for its list: the window has answered, and the browser's
// threads have run, while the volume holds the Run.
[[nodiscard]] bool WindowAnswers(RunFixture& fixture) {
  fixture.form().RereadFolder();
  return WaitForReading(*fixture.form().FileListBox1);
}

// A runtime folder of this user's alone below the fixture, as $XDG_RUNTIME_DIR while the object
// lives: a batch file that cannot lie beside the game goes there. The volume answers again when
// it ends, whatever the test did.
class PrivateRuntime {
 public:
  explicit PrivateRuntime(const RunFixture& fixture)
      : path_(fixture.root() / "runtime"), saved_(qgetenv("XDG_RUNTIME_DIR")) {
    fs::create_directories(path_);
    fs::permissions(path_, fs::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(path_.string()));
  }
  ~PrivateRuntime() {
    Restart();
    qputenv("XDG_RUNTIME_DIR", saved_);
  }
  PrivateRuntime(const PrivateRuntime&) = delete;
  PrivateRuntime& operator=(const PrivateRuntime&) = delete;
  const fs::path& path() const { return path_; }

 private:
  const fs::path path_;
  const QByteArray saved_;
};

}  // namespace

class TestRunLateVolume : public QObject {
  Q_OBJECT

 private slots:
  void runInAStoppedFolderWaitsOffTheWindow();
  void firstSearchPathEntryOnAStoppedVolume();
  void runsWaitingWhenTheWindowClosesAreTold();
};

// The stopped volume is read-only, so the first Run's batch file goes to the private folder once
// the volume answers; the second Run, in a local folder, waits behind it.
void TestRunLateVolume::runInAStoppedFolderWaitsOffTheWindow() {
  RunFixture fixture({"game.pce"});
  const PrivateRuntime runtime(fixture);
  QVERIFY(fixture.open().ready());
  fixture.form().DirectoryListBox1->setDirectory(Toggling() + "/games");
  QVERIFY(fixture.select("game.pce"));
  RecordedReports reports;
  Stop();
  const GuiWatchdog watchdog([] { Restart(); });

  RunFixture::click(*fixture.form().Bitbtn1);
  QCOMPARE(fixture.caption(), std::string("Just A Moment..."));
  fixture.form().DirectoryListBox1->setDirectory(fixture.games().string());
  QVERIFY(fixture.select("game.pce"));
  RunFixture::click(*fixture.form().Bitbtn1);
  QVERIFY(WindowAnswers(fixture));
  QCOMPARE(fixture.answers(), 0);
  QVERIFY(!fixture.stubStarted());
  QVERIFY(!fs::exists(fixture.games() / "go.Bat"));
  QVERIFY2(!watchdog.stalled(), "the GUI thread waited on the volume");

  Restart();
  QVERIFY(fixture.waitForAnswers(2));
  QVERIFY(fixture.waitForRuns(2));
  QVERIFY2(!watchdog.stalled(), "the GUI thread waited on the volume");
  QCOMPARE(reports.afterLaunches(), QStringList());
  QCOMPARE(ReadBytes(runtime.path() / "kobalnch" / "go.Bat"), kCommand + "\r\n");
  QCOMPARE(fixture.batchFile(), kCommand + "\r\n");
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
}

// The emulator is looked for on the stopped volume first: the Run waits for its answer off the
// window, then finds the emulator in the next entry.
void TestRunLateVolume::firstSearchPathEntryOnAStoppedVolume() {
  RunFixture fixture({"game.pce"});
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(Toggling()) + ":" + path);
  const auto restore = qScopeGuard([&] {
    Restart();
    qputenv("PATH", path);
  });
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  RecordedReports reports;
  Stop();
  const GuiWatchdog watchdog([] { Restart(); });

  RunFixture::click(*fixture.form().Bitbtn1);
  QCOMPARE(fixture.caption(), std::string("Just A Moment..."));
  QVERIFY(WindowAnswers(fixture));
  QCOMPARE(fixture.answers(), 0);
  QVERIFY(!fixture.stubStarted());
  QVERIFY2(!watchdog.stalled(), "the GUI thread waited on the volume");

  Restart();
  QVERIFY(fixture.waitForAnswers(1));
  QVERIFY(fixture.waitForRuns(1));
  QVERIFY2(!watchdog.stalled(), "the GUI thread waited on the volume");
  QCOMPARE(reports.afterLaunches(), QStringList());
  QCOMPARE(fixture.record().front(), fixture.games().string());
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
}

// The window closes while a Run waits on the volume and another waits behind it: the first goes
// on unseen and runs when the volume answers; the second is told on standard error.
void TestRunLateVolume::runsWaitingWhenTheWindowClosesAreTold() {
  RunFixture fixture({"game.pce"});
  const PrivateRuntime runtime(fixture);
  const int savedError = ::dup(STDERR_FILENO);
  const int captured =
      ::open((fixture.root() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  QVERIFY(savedError >= 0 && captured >= 0);
  const auto restore = qScopeGuard([&] {
    std::fflush(stderr);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
  });
  QVERIFY(fixture.open().ready());
  fixture.form().DirectoryListBox1->setDirectory(Toggling() + "/games/deep");
  QVERIFY(fixture.select("game.pce"));
  Stop();
  RunFixture::click(*fixture.form().Bitbtn1);
  RunFixture::click(*fixture.form().Bitbtn1);
  ::dup2(captured, STDERR_FILENO);
  ::close(captured);
  fixture.close();
  std::fflush(stderr);
  const std::string told = ReadBytes(fixture.root() / "stderr");

  Restart();
  QVERIFY2(fixture.waitForRuns(1), "the Run under way did not go on");
  QCOMPARE(told, std::string("Ko-Ba! was not started: the window was closed while an earlier Run "
                             "waited.\n"));
  QVERIFY(WaitFor([&] { return fs::exists(runtime.path() / "kobalnch" / "go.Bat"); }));
  QCOMPARE(fixture.started(), 1);
}

KOBALNCH_APP_TEST_MAIN(TestRunLateVolume)
#include "tst_run_late_volume.moc"
