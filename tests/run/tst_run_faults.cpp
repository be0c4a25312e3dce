// Faults met by the Run action and the browser in the window: each ends in the error report
// with its message, the controls show what they should, nothing is lost, and the program goes
// on. Disks that fill up, media that are read-only and volumes that vanish are real small tmpfs
// mounts in a mount namespace of the test's own, where the machine allows it.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QComboBox>
#include <QRadioButton>
#include <QScopeGuard>

#include "controls/drive_combo_box.h"
#include "run_fixtures.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

bool g_canMount = false;

const std::string kCommand = "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce";

// A tmpfs of `kib` KiB at `where`, unmounted when the object goes.
class SmallVolume {
 public:
  SmallVolume(const fs::path& where, int kib) : where_(where) {
    fs::create_directories(where_);
    const std::string options = "size=" + std::to_string(kib) + "k";
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallVolume() { unmount(); }
  bool mounted() const { return mounted_; }
  bool remountReadOnly() {
    return ::mount("tmpfs", where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  void unmount() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    mounted_ = false;
  }

 private:
  fs::path where_;
  bool mounted_ = false;
};

// Fills the volume at `where` to the last byte; false when the filler cannot be made.
[[nodiscard]] bool Fill(const fs::path& where) {
  std::FILE* file = std::fopen((where / "filler").c_str(), "wb");
  if (file == nullptr) return false;
  const std::string block(4096, 'x');
  while (std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
  }
  std::fclose(file);
  file = std::fopen((where / "filler-tail").c_str(), "wb");
  while (file != nullptr && std::fputc('x', file) != EOF && std::fflush(file) == 0) {
  }
  if (file != nullptr) std::fclose(file);
  return true;
}

// Runs and answers the error report; returns what it showed.
ShownReport RunAndAnswer(RunFixture& fixture) {
  ShownReport report;
  AnswerNextReport(report);
  if (!fixture.run()) qWarning("the Run did not answer");
  return report;
}

// Whether the window's next Run, in another folder, succeeds; says why not.
[[nodiscard]] bool ProgramGoesOn(RunFixture& fixture) {
  const fs::path elsewhere = fixture.root() / "elsewhere";
  fs::create_directories(elsewhere);
  WriteBytes(elsewhere / "next.pce", "game");
  fixture.form().DirectoryListBox1->setDirectory(elsewhere.string());
  RunFixture::click(*fixture.form().RadioButton1);
  if (!fixture.select("next.pce")) return false;
  const int before = fixture.ended();
  if (!fixture.run()) {
    qWarning("the next Run did not answer");
    return false;
  }
  if (!fixture.waitForRuns(before + 1)) {
    qWarning("the next Run started no emulator");
    return false;
  }
  if (fixture.record().back() != "next.pce" || fixture.caption() != "Press Run Button...") {
    qWarning("the next Run gave %s, caption %s", fixture.record().back().c_str(),
             fixture.caption().c_str());
    return false;
  }
  return true;
}

}  // namespace

class TestRunFaults : public QObject {
  Q_OBJECT

 private slots:
  void fileSizeLimitGivesStreamWriteError();
  void fullDiskGivesStreamWriteError();
  void readOnlyMediumRunsFromThePrivateFolder_data();
  void readOnlyMediumRunsFromThePrivateFolder();
  void deletedFolderCannotTakeTheBatchFile();
  void fileDeletedAfterListingIsStillPassed();
  void volumeGoneIsAnInvalidDrive();
  void volumeNamedInAnyBytesIsListedAndChosen();
};

void TestRunFaults::fileSizeLimitGivesStreamWriteError() {
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  WriteBytes(fixture.games() / "go.Bat", "echo old\r\n");
  ShownReport report;
  {
    const FileSizeLimit limit(10);
    QVERIFY(limit.armed());
    report = RunAndAnswer(fixture);
  }

  QCOMPARE(report.text, QString("Stream write error."));
  QCOMPARE(fixture.memoText(), kCommand);
  QCOMPARE(fixture.caption(), std::string("Just A Moment..."));
  QVERIFY(!fixture.stubStarted());
  // The old batch file is whole, and the new one that could not be written is gone.
  QCOMPARE(fixture.batchFile(), std::string("echo old\r\n"));
  QCOMPARE(FileNames(fixture.games()), (std::vector<std::string>{"game.pce", "go.Bat"}));
  QVERIFY(ProgramGoesOn(fixture));
}

void TestRunFaults::fullDiskGivesStreamWriteError() {
  if (!g_canMount) QSKIP("this machine does not let the test mount a tmpfs");
  RunFixture fixture({});
  SmallVolume disk(fixture.root() / "disk", 16);
  QVERIFY(disk.mounted());
  WriteBytes(fixture.root() / "disk" / "game.pce", "game");
  WriteBytes(fixture.root() / "disk" / "go.Bat", "echo old\r\n");
  QVERIFY(Fill(fixture.root() / "disk"));
  QVERIFY(fixture.open().ready());
  fixture.form().DirectoryListBox1->setDirectory((fixture.root() / "disk").string());
  QVERIFY(fixture.select("game.pce"));

  const ShownReport report = RunAndAnswer(fixture);

  QCOMPARE(report.text, QString("Stream write error."));
  QCOMPARE(fixture.memoText(), kCommand);
  QCOMPARE(fixture.caption(), std::string("Just A Moment..."));
  QVERIFY(!fixture.stubStarted());
  QCOMPARE(ReadBytes(fixture.root() / "disk" / "go.Bat"), std::string("echo old\r\n"));
  QCOMPARE(FileNames(fixture.root() / "disk"),
           (std::vector<std::string>{"filler", "filler-tail", "game.pce", "go.Bat"}));
  QVERIFY(ProgramGoesOn(fixture));
}

// A game on a read-only medium runs, whatever stands at go.Bat there: the batch file lies in
// the user's runtime folder where that is the user's alone, else in the cache folder, and the
// emulator runs in the game's folder with the bare file name. A folder the user does not own
// alone is never written through; when neither will do, the refusal names the folder.
void TestRunFaults::readOnlyMediumRunsFromThePrivateFolder_data() {
  QTest::addColumn<bool>("oldBatchFile");  // a go.Bat 0444 stands on the medium
  QTest::addColumn<QString>("runtime");    // what $XDG_RUNTIME_DIR is
  QTest::addColumn<bool>("cacheUsable");
  QTest::addColumn<QString>("lands");  // runtime, cache or refused
  QTest::newRow("no go.Bat") << false << "usable" << true << "runtime";
  QTest::newRow("a read-only go.Bat") << true << "usable" << true << "runtime";
  QTest::newRow("runtime folder gone") << true << "stale" << true << "cache";
  QTest::newRow("runtime folder a link") << true << "link" << true << "cache";
  QTest::newRow("runtime folder open to others") << true << "0755" << true << "cache";
  QTest::newRow("runtime folder another user's") << true << "another user's" << true << "cache";
  QTest::newRow("shared runtime folder, kobalnch/ another user's")
      << true << "shared" << true << "cache";
  QTest::newRow("neither folder this user's alone") << true << "0755" << false << "refused";
}

void TestRunFaults::readOnlyMediumRunsFromThePrivateFolder() {
  QFETCH(bool, oldBatchFile);
  QFETCH(QString, runtime);
  QFETCH(bool, cacheUsable);
  QFETCH(QString, lands);
  if (!g_canMount) QSKIP("this machine does not let the test mount a tmpfs");
  const bool needsRoot = runtime == "another user's" || runtime == "shared";
  if (needsRoot && ::geteuid() != 0) QSKIP("only root can give a folder to another user here");
  constexpr uid_t kNobody = 65534;
  RunFixture fixture({});
  const fs::path owned = fixture.root() / "owned";  // a runtime folder of this user's alone
  fs::create_directories(owned);
  fs::permissions(owned, fs::perms::owner_all);
  fs::path runtimeFolder = fixture.root() / "runtime";
  if (runtime == "usable") runtimeFolder = owned;
  if (runtime == "stale") runtimeFolder = fixture.root() / "gone";
  if (runtime == "link") fs::create_directory_symlink(owned, runtimeFolder);
  if (runtime == "0755" || runtime == "another user's") {
    fs::create_directories(runtimeFolder);
    fs::permissions(runtimeFolder, runtime == "0755" ? fs::perms(0755) : fs::perms::owner_all);
  }
  if (runtime == "another user's") QCOMPARE(::chown(runtimeFolder.c_str(), kNobody, kNobody), 0);
  if (runtime == "shared") {
    fs::create_directories(runtimeFolder / "kobalnch");
    fs::permissions(runtimeFolder, fs::perms(01777));
    fs::permissions(runtimeFolder / "kobalnch", fs::perms(0777));
    QCOMPARE(::chown((runtimeFolder / "kobalnch").c_str(), kNobody, kNobody), 0);
  }
  const fs::path cache = fixture.root() / "cache";
  fs::create_directories(cache / "kobalnch");
  fs::permissions(cache, fs::perms::owner_all);
  fs::permissions(cache / "kobalnch", cacheUsable ? fs::perms::owner_all : fs::perms(0755));
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeFolder.string()));
  qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.string()));
  const auto restore = qScopeGuard([&] {
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("XDG_CACHE_HOME", savedCache);
  });
  SmallVolume medium(fixture.root() / "cdrom", 64);
  QVERIFY(medium.mounted());
  WriteBytes(fixture.root() / "cdrom" / "game.pce", "game");
  if (oldBatchFile) {
    WriteBytes(fixture.root() / "cdrom" / "go.Bat", "echo old\r\n");
    fs::permissions(fixture.root() / "cdrom" / "go.Bat", fs::perms(0444));
  }
  QVERIFY(medium.remountReadOnly());
  QVERIFY(fixture.open().ready());
  fixture.form().DirectoryListBox1->setDirectory((fixture.root() / "cdrom").string());
  QVERIFY(fixture.select("game.pce"));
  RecordedReports reports;

  QVERIFY(fixture.run());

  QCOMPARE(fixture.memoText(), kCommand);
  const std::vector<std::string> onTheMedium = oldBatchFile
                                                   ? std::vector<std::string>{"game.pce", "go.Bat"}
                                                   : std::vector<std::string>{"game.pce"};
  QCOMPARE(FileNames(fixture.root() / "cdrom"), onTheMedium);
  // Nothing is written through a runtime folder that is not this user's alone.
  if (runtime != "usable" && runtime != "stale") {
    const fs::path inside = runtime == "link" ? owned : runtimeFolder;
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(inside)) {
      if (entry.is_regular_file()) written.push_back(entry.path().string());
    }
    QCOMPARE(written, std::vector<std::string>{});
  }
  if (lands == "refused") {
    QCOMPARE(reports.afterLaunches(),
             QStringList{QString::fromStdString("Cannot create file " +
                                                (cache / "kobalnch" / "go.Bat").string())});
    QCOMPARE(fixture.caption(), std::string("Just A Moment..."));
    QVERIFY(!fixture.stubStarted());
    return;
  }
  QVERIFY2(fixture.waitForRuns(), "the game on the read-only medium did not run");
  QCOMPARE(reports.afterLaunches(), QStringList());
  QCOMPARE(fixture.record(),
           (std::vector<std::string>{(fixture.root() / "cdrom").string(), "-v", "2", "-s", "-1",
                                     "-e", "0", "-d", "0", "game.pce"}));
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
  const fs::path privateFolder = (lands == "runtime" ? owned : cache) / "kobalnch";
  QCOMPARE(ReadBytes(privateFolder / "go.Bat"), kCommand + "\r\n");
  QCOMPARE(fs::status(privateFolder).permissions(), fs::perms::owner_all);
}

void TestRunFaults::deletedFolderCannotTakeTheBatchFile() {
  RunFixture fixture({});
  fs::create_directories(fixture.root() / "doomed");
  WriteBytes(fixture.root() / "doomed" / "game.pce", "game");
  QVERIFY(fixture.open().ready());
  fixture.form().DirectoryListBox1->setDirectory((fixture.root() / "doomed").string());
  QVERIFY(fixture.select("game.pce"));
  fs::remove_all(fixture.root() / "doomed");

  const ShownReport report = RunAndAnswer(fixture);

  QCOMPARE(report.text, QString("Cannot create file go.Bat."));
  QCOMPARE(fixture.caption(), std::string("Just A Moment..."));
  // The lists still show what they read; another mode's reading fails with the table's message.
  QCOMPARE(fixture.form().FileListBox1->count(), 1);
  ShownReport reading;
  AnswerNextReport(reading);
  RunFixture::click(*fixture.form().RadioButton2);
  QTRY_COMPARE(reading.text, QString("Invalid filename."));
  QVERIFY(ProgramGoesOn(fixture));
}

void TestRunFaults::fileDeletedAfterListingIsStillPassed() {
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  fs::remove(fixture.games() / "game.pce");

  QVERIFY(fixture.run());

  QVERIFY(fixture.waitForRuns());
  QCOMPARE(fixture.record().back(), std::string("game.pce"));
  QCOMPARE(fixture.form().FileListBox1->count(), 1);
}

void TestRunFaults::volumeGoneIsAnInvalidDrive() {
  if (!g_canMount) QSKIP("this machine does not let the test mount a tmpfs");
  RunFixture fixture({"game.pce"});
  const fs::path where = fixture.root() / "usbstick";
  SmallVolume stick(where, 64);
  QVERIFY(stick.mounted());
  QVERIFY(fixture.open().ready());
  TDriveComboBox& drives = *fixture.form().DriveComboBox1;
  const int index = drives.findText(QString::fromStdString(where.string()), Qt::MatchStartsWith);
  QVERIFY2(index >= 0, "the volume is not in the drive selector");
  stick.unmount();

  ShownReport report;
  AnswerNextReport(report);
  emit drives.activated(index);  // the user chooses the volume

  QCOMPARE(report.text, QString("Invalid drive."));
  QCOMPARE(drives.currentIndex(), index);
  QCOMPARE(fixture.form().DirectoryListBox1->directory(), fixture.games().string());
  QCOMPARE(fs::current_path(), fixture.games());
  QVERIFY(fixture.select("game.pce"));
  QVERIFY(fixture.run());
  QVERIFY(fixture.waitForRuns());
  QCOMPARE(fixture.record().back(), std::string("game.pce"));
}

// A mount point whose name is not UTF-8 text is listed readably, and choosing it goes there
// exactly; a game on it launches.
void TestRunFaults::volumeNamedInAnyBytesIsListedAndChosen() {
  if (!g_canMount) QSKIP("this machine does not let the test mount a tmpfs");
  RunFixture fixture({"game.pce"});
  const fs::path where = fixture.root() / "caf\xe9 disk";
  SmallVolume volume(where, 64);
  QVERIFY(volume.mounted());
  WriteBytes(where / "game.pce", "game");
  QVERIFY(fixture.open().ready());
  TDriveComboBox& drives = *fixture.form().DriveComboBox1;
  const QString shown = QString::fromStdString((fixture.root() / "caf\\xE9 disk:").string());
  const int index = drives.findText(shown, Qt::MatchStartsWith);
  QVERIFY2(index >= 0, "the volume is not in the drive selector");

  emit drives.activated(index);  // the user chooses the volume

  QVERIFY(fixture.select("game.pce"));
  QCOMPARE(fixture.form().DirectoryListBox1->directory(), where.string());
  QCOMPARE(fs::current_path(), where);
  QVERIFY(fixture.run());
  QVERIFY(fixture.waitForRuns());
  QCOMPARE(fixture.record().front(), where.string());
}

int main(int argc, char** argv) {
  // Mounts of the test's own, private to it and gone when it ends. Done while the process still
  // has one thread.
  g_canMount = ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  TApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  TestRunFaults test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_run_faults.moc"
