// The browser's folder listing with folders that stop answering on the test's word: no kind of
// change ever waits on the GUI thread, a folder that answers after the user went elsewhere never
// switches the browser, the threads left waiting stay few, and the start file is picked in its
// own folder's first reading only.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>

#include "browser_fixtures.h"
#include "controls/directory_list_box.h"
#include "controls/drive_combo_box.h"
#include "controls/file_list_box.h"
#include "controls/folder_listing.h"
#include "held_folders.h"
#include "platform/threads/bounded_threads.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// 18 folders of 250 bytes each below `home`, made and removed through descriptors (their path
// is longer than the system takes): "link" leads to the ninth, whose "rest" leads to the last.
class DeepFolders {
 public:
  explicit DeepFolders(const fs::path& home) {
    folders_.push_back(open(home.c_str(), O_RDONLY | O_DIRECTORY));
    for (int level = 0; level < kLevels && folders_.back() >= 0; ++level) {
      if (mkdirat(folders_.back(), Name(level).c_str(), 0755) != 0) return;
      folders_.push_back(openat(folders_.back(), Name(level).c_str(), O_RDONLY | O_DIRECTORY));
    }
    if (folders_.back() < 0) return;
    const int file = openat(folders_.back(), "far.pce", O_CREAT | O_WRONLY, 0644);
    made_ = file >= 0 && close(file) == 0 &&
            symlinkat(Chain(0).c_str(), folders_.front(), "link") == 0 &&
            symlinkat(Chain(kLevels / 2).c_str(), folders_[kLevels / 2], "rest") == 0;
  }
  ~DeepFolders() {
    unlinkat(folders_.back(), "far.pce", 0);
    unlinkat(folders_.front(), "link", 0);
    for (int level = static_cast<int>(folders_.size()) - 1; level >= 0; --level) {
      if (level == kLevels / 2) unlinkat(folders_[level], "rest", 0);
      if (level < kLevels) unlinkat(folders_[level], Name(level).c_str(), AT_REMOVEDIR);
      if (folders_[level] >= 0) close(folders_[level]);
    }
  }
  DeepFolders(const DeepFolders&) = delete;
  DeepFolders& operator=(const DeepFolders&) = delete;
  bool made() const { return made_; }

 private:
  static constexpr int kLevels = 18;
  static std::string Name(int level) { return std::string(250, static_cast<char>('a' + level)); }
  // The relative path of half the levels, from `level` on.
  static std::string Chain(int level) {
    std::string chain = Name(level);
    for (int next = level + 1; next < level + kLevels / 2; ++next) chain += "/" + Name(next);
    return chain;
  }
  std::vector<int> folders_;
  bool made_ = false;
};

// The whole browser linked as in the main window, over a listing whose calls the test holds.
struct Browser : LinkedLists {
  std::shared_ptr<HeldFolders> held = std::make_shared<HeldFolders>();
  FolderListing* listing = new FolderListing(&window, HeldFolders::Calls(held));
  TDriveComboBox* drives = new TDriveComboBox(
      {{"/", "ext4", "root", "/dev/sda1"}, {"/proc", "proc", "", "proc"}}, &window);

  Browser() {
    drives->setGeometry(0, 0, 300, 22);
    dirs->setGeometry(0, 30, 300, 200);
    files->setGeometry(0, 240, 300, 200);
    dirs->setListing(listing);
    drives->setDirList(dirs);
    window.resize(300, 440);
  }
  ~Browser() { held->releaseAll(); }
  // Lets every held call go, waits until their threads have ended and handles whatever they
  // handed back.
  [[nodiscard]] bool letGoAndSettle(int threadsBefore) {
    held->releaseAll();
    const bool ended = WaitFor([&] { return LaneThreadsRunning() <= threadsBefore; });
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return ended;
  }
};

}  // namespace

class TestFolderListing : public QObject {
  Q_OBJECT

 private slots:
  void init() { directory_ = std::make_unique<WorkingDirectory>(); }
  void cleanup() { directory_.reset(); }
  void noChangeWaitsOnTheGuiThread_data();
  void noChangeWaitsOnTheGuiThread();
  void readingPostedBeforeAChangeNeverShows();
  void threadsStayFewAfterManyChanges();
  void busyPointerOnlyOnceAChangeLasts();
  void relativeDirectoryIsTakenFromTheOneListed();
  void startFileIsPickedInItsFirstReadingOnly();
  void changeBeforeTheFirstReadingDropsTheStartFile();
  void unlistableStartFolderDropsTheStartFile();
  void folderPastTheNameLengthLeavesEverythingWhereTheListsAre();
  void threadThatCannotBeMadeIsReported();
  void foldersSwappedWhileReadNeverSplitTheListFromTheCurrentDirectory();
  void aFolderThatStopsWhileEnteredHoldsNoOtherChange();
  void runActsInTheFolderShownWhileAnotherIsOpenedAndOnceEntered();
  void aFailedChangeAfterAGivenUpOneLeavesTheFolderShownCurrent();
  void listingPastItsBoundEndsWithWhatItReadAndSaysSo_data();
  void listingPastItsBoundEndsWithWhatItReadAndSaysSo();

 private:
  std::unique_ptr<WorkingDirectory> directory_;
};

void TestFolderListing::noChangeWaitsOnTheGuiThread_data() {
  QTest::addColumn<QString>("change");
  for (const char* change : {"start", "directory", "drive", "mask", "re-reading"}) {
    QTest::newRow(change) << QString::fromLatin1(change);
  }
}

void TestFolderListing::noChangeWaitsOnTheGuiThread() {
  QFETCH(QString, change);
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"stuck/", "stuck/late.pce", "elsewhere/", "elsewhere/here.pce"}));
  const std::string stuck = (home / "stuck").string(), elsewhere = (home / "elsewhere").string();
  if (change == "start") fs::current_path(stuck);
  const int threadsBefore = LaneThreadsRunning();
  Browser browser;
  GuiWatchdog watchdog([&] { browser.held->releaseAll(); });

  if (change == "start") {
    browser.held->hold(stuck);
    browser.window.show();
  } else {
    browser.window.show();
    QVERIFY(browser.read());
    if (change == "directory") {
      browser.held->hold(stuck);
      browser.dirs->setDirectory(stuck);
    } else if (change == "drive") {
      browser.held->hold("/proc");
      browser.drives->chooseVolume(1);
    } else {
      browser.dirs->setDirectory(stuck);
      QVERIFY(browser.read());
      browser.held->hold(stuck);  // the volume stops after it was entered
      if (change == "mask") {
        browser.files->setMask(QStringLiteral("*.p?e"));
      } else {
        browser.files->reread();
      }
    }
  }
  QVERIFY2(!watchdog.stalled(), "the change waited on the GUI thread");
  QVERIFY(QTest::qWaitFor([&] { return browser.held->waiting() > 0; }));
  QVERIFY(browser.files->isReading());
  QVERIFY(browser.answers());
  QCOMPARE(browser.files->fileName(), std::string());

  // The user goes elsewhere; the held folder answers only afterwards.
  browser.dirs->setDirectory(elsewhere);
  QVERIFY(browser.read());
  QVERIFY(!watchdog.stalled());
  QVERIFY(browser.allIn(elsewhere));
  QVERIFY(browser.letGoAndSettle(threadsBefore));
  QVERIFY(browser.allIn(elsewhere));
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"here.pce"});
  QVERIFY(!watchdog.stalled());
}

void TestFolderListing::readingPostedBeforeAChangeNeverShows() {
  // The first folder's reading has ended and posted its entries before the user changes
  // folder; the event loop delivers them only after the change.
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"old.pce", "new/", "new/new.pce"}));
  const int threadsBefore = LaneThreadsRunning();
  Browser browser;
  browser.window.show();
  QVERIFY(browser.read());
  browser.files->reread();
  QVERIFY(WaitFor([&] { return LaneThreadsRunning() <= threadsBefore; }));

  browser.dirs->setDirectory((home / "new").string());
  QVERIFY(browser.read());
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"new.pce"});
  QVERIFY(browser.allIn((home / "new").string()));
}

void TestFolderListing::threadsStayFewAfterManyChanges() {
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"stuck/", "other/"}));
  const std::string stuck = (home / "stuck").string();
  Browser browser;
  browser.window.show();
  QVERIFY(browser.read());
  browser.dirs->setDirectory(stuck);
  QVERIFY(browser.read());
  const int threadsBefore = ThreadCount(), laneThreadsBefore = LaneThreadsRunning();
  browser.held->hold(stuck);

  for (int round = 0; round < 20; ++round) {
    browser.files->setMask(round % 2 == 0 ? QStringLiteral("*.iso") : QStringLiteral("*.pce"));
  }
  QVERIFY(QTest::qWaitFor([&] { return browser.held->waiting() == kThreadsPerLane; }));
  // At most the lane's threads more: a thread of the last reading may still have been ending
  // when the count was taken, so the count is a bound, not an equality.
  QVERIFY2(LaneThreadsRunning() <= laneThreadsBefore + kThreadsPerLane,
           qPrintable(QString::number(LaneThreadsRunning())));
  // A thread on its way out may still be counted: the count is waited for, and stays above
  // the bound when threads pile up.
  QVERIFY2(QTest::qWaitFor([&] { return ThreadCount() <= threadsBefore + kThreadsPerLane; }),
           qPrintable(QString::number(ThreadCount())));
  // Elsewhere is not held up by the folder's threads.
  browser.dirs->setDirectory((home / "other").string());
  QVERIFY(browser.read());
  QVERIFY(browser.allIn((home / "other").string()));
  QVERIFY(browser.letGoAndSettle(laneThreadsBefore));
  QVERIFY(browser.allIn((home / "other").string()));
}

void TestFolderListing::busyPointerOnlyOnceAChangeLasts() {
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"slow/"}));
  Browser browser;
  browser.window.show();
  QVERIFY(browser.read());
  browser.held->hold((home / "slow").string());

  browser.dirs->setDirectory((home / "slow").string());
  QCOMPARE(browser.files->viewport()->cursor().shape(), Qt::ArrowCursor);
  QCOMPARE(browser.dirs->viewport()->cursor().shape(), Qt::ArrowCursor);
  QTRY_COMPARE(browser.dirs->viewport()->cursor().shape(), Qt::BusyCursor);
  QTRY_COMPARE(browser.files->viewport()->cursor().shape(), Qt::BusyCursor);

  browser.held->releaseAll();
  QVERIFY(browser.read());
  QCOMPARE(browser.dirs->viewport()->cursor().shape(), Qt::ArrowCursor);
  QCOMPARE(browser.files->viewport()->cursor().shape(), Qt::ArrowCursor);

  // Read afresh (F5), both lists wait, and show it.
  browser.held->hold((home / "slow").string());
  browser.files->reread();
  QTRY_COMPARE(browser.dirs->viewport()->cursor().shape(), Qt::BusyCursor);
  QTRY_COMPARE(browser.files->viewport()->cursor().shape(), Qt::BusyCursor);
  browser.held->releaseAll();
  QVERIFY(browser.read());
  QCOMPARE(browser.dirs->viewport()->cursor().shape(), Qt::ArrowCursor);
}

void TestFolderListing::relativeDirectoryIsTakenFromTheOneListed() {
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"one/", "one/a.pce", "one/one/", "one/one/deep.pce"}));
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  list.setDirectory("one");
  QVERIFY(WaitForReading(list));
  list.setDirectory("one");  // one/one, from the folder listed now
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.directory(), (home / "one" / "one").string());
  QCOMPARE(Entries(list), QList<QByteArray>{"deep.pce"});
  QCOMPARE(Cwd(), (home / "one" / "one").string());
}

void TestFolderListing::startFileIsPickedInItsFirstReadingOnly() {
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"a.iso", "game.iso"}));
  Browser browser;
  browser.files->setMask(QStringLiteral("*.iso"));
  browser.listing->selectOnFirstReading("game.iso");
  browser.held->hold(home.string());
  browser.window.show();
  // Before the reading has come, a Run launches the start file.
  QVERIFY(browser.files->isReading());
  QCOMPARE(browser.files->fileName(), (home / "game.iso").string());

  browser.held->releaseAll();
  QVERIFY(browser.read());
  QCOMPARE(browser.files->fileName(), (home / "game.iso").string());
  browser.files->reread();
  QVERIFY(browser.read());
  QCOMPARE(browser.files->fileName(), std::string());
}

void TestFolderListing::changeBeforeTheFirstReadingDropsTheStartFile() {
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"game.iso", "other/", "other/game.iso"}));
  const int threadsBefore = LaneThreadsRunning();
  Browser browser;
  browser.files->setMask(QStringLiteral("*.iso"));
  browser.listing->selectOnFirstReading("game.iso");
  browser.held->hold(home.string());
  browser.window.show();
  QVERIFY(QTest::qWaitFor([&] { return browser.held->waiting() > 0; }));

  // The user walks on before the start folder's list has come; that folder holds a game.iso too.
  browser.dirs->setDirectory((home / "other").string());
  QCOMPARE(browser.files->fileName(), std::string());
  QVERIFY(browser.letGoAndSettle(threadsBefore));
  QVERIFY(browser.read());
  QVERIFY(browser.allIn((home / "other").string()));
  QCOMPARE(browser.files->count(), 1);
  QCOMPARE(browser.files->fileName(), std::string());
}

void TestFolderListing::unlistableStartFolderDropsTheStartFile() {
  // Entered but not listed: the start folder's reading gives nothing, and no later reading of a
  // folder that holds a file of that name picks it.
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"start/", "later/", "later/game.pce"}));
  fs::current_path(home / "start");
  FolderCalls calls;
  calls.read = [start = (home / "start").string()](
                   const FolderDescriptor& folder, const std::optional<WildcardMask>& mask,
                   bool subDirectories, const std::atomic<bool>* stop) {
    if (FolderPath(folder) == start) return DirectoryContents();  // as a folder shut to reading
    return ReadFolder(folder.Get(), mask, subDirectories, stop);
  };
  FolderListing listing(nullptr, calls);
  TFileListBox list;
  list.setListing(&listing);
  listing.selectOnFirstReading("game.pce");
  list.show();
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.count(), 0);
  QCOMPARE(list.fileName(), std::string());

  list.setDirectory((home / "later").string());
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.count(), 1);
  QCOMPARE(list.fileName(), std::string());
}

void TestFolderListing::folderPastTheNameLengthLeavesEverythingWhereTheListsAre() {
  // A folder whose real name is longer than the system takes (18 folders of 250 bytes), reached
  // by short links: the system cannot say where it is, so it is not entered at all.
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"here.pce"}));
  const DeepFolders deep(home);
  QVERIFY(deep.made());
  Browser browser;
  browser.window.show();
  QVERIFY(browser.read());
  CapturedErrors::TakeMessage();

  browser.dirs->setDirectory((home / "link" / "rest").string());
  QVERIFY(browser.read());
  QCOMPARE(CapturedErrors::TakeMessage(), std::string("Invalid filename"));
  QVERIFY(browser.allIn(home.string()));
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"here.pce"});
}

void TestFolderListing::threadThatCannotBeMadeIsReported() {
  const fs::path home = directory_->path();
  OpenToEveryone(home);
  QVERIFY(MakeEntries(home, {"here.pce", "there/"}));
  OpenToEveryone(home / "there");

  // As a user who may run no more threads, the change cannot start: it says so, at once.
  QCOMPARE(ExitCodeAsUnprivilegedUser("change-without-thread", home), 0);
}

void TestFolderListing::foldersSwappedWhileReadNeverSplitTheListFromTheCurrentDirectory() {
  // Another user swaps two folders in one step, again and again, while the lists are read: the
  // files listed are always those of the current directory.
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"one/", "one/one.pce", "two/", "two/two.pce"}));
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop)
      renameat2(AT_FDCWD, (home / "one").c_str(), AT_FDCWD, (home / "two").c_str(),
                RENAME_EXCHANGE);
  });
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  for (int round = 0; round < 30; ++round) {
    list.setDirectory((home / (round % 2 == 0 ? "one" : "two")).string());
    QVERIFY(WaitForReading(list));
    const QList<QByteArray> here = Entries(list);
    QCOMPARE(here.size(), 1);
    QVERIFY2(fs::exists(here.front().toStdString()), qPrintable(QString::number(round)));
  }
  stop = true;
  swapper.join();
}

void TestFolderListing::aFolderThatStopsWhileEnteredHoldsNoOtherChange() {
  // The volume stops inside the call that makes its folder current; a change to a local folder
  // still arrives, and once the volume answers at last, its late call leaves nothing behind.
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"stuck/", "elsewhere/", "elsewhere/here.pce"}));
  const std::string stuck = (home / "stuck").string(), elsewhere = (home / "elsewhere").string();
  const int threadsBefore = LaneThreadsRunning();
  Browser browser;
  browser.window.show();
  QVERIFY(browser.read());
  browser.held->hold(stuck, HeldFolders::Hold::Entering);
  browser.dirs->setDirectory(stuck);
  QVERIFY(QTest::qWaitFor([&] { return browser.held->waiting() > 0; }));

  browser.dirs->setDirectory(elsewhere);
  QVERIFY(browser.read());
  QVERIFY(browser.allIn(elsewhere));
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"here.pce"});
  QVERIFY(browser.letGoAndSettle(threadsBefore));
  QVERIFY(browser.allIn(elsewhere));
}

void TestFolderListing::runActsInTheFolderShownWhileAnotherIsOpenedAndOnceEntered() {
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"old.pce", "slow/", "slow/slow.pce", "big/", "big/big.pce"}));
  const std::string slow = (home / "slow").string(), big = (home / "big").string();
  const int threadsBefore = LaneThreadsRunning();
  Browser browser;
  browser.window.show();
  QVERIFY(browser.read());
  browser.files->setCurrentIndex(browser.files->model()->index(0, 0));
  QCOMPARE(browser.files->fileName(), (home / "old.pce").string());

  // Being opened: the folder shown, its selection and the current directory stay.
  browser.held->hold(slow);
  browser.dirs->setDirectory(slow);
  QVERIFY(QTest::qWaitFor([&] { return browser.held->waiting() > 0; }));
  QVERIFY(browser.files->isReading());
  QCOMPARE(browser.files->fileName(), (home / "old.pce").string());
  QCOMPARE(FolderPath(*browser.listing->shownFolder()), home.string());
  QVERIFY(browser.allIn(home.string()));
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"old.pce"});

  // Entered, its reading held: both lists show it at once, the file list empty, and a Run
  // acts there with no file.
  browser.held->hold(big, HeldFolders::Hold::Reading);
  browser.dirs->setDirectory(big);
  QVERIFY(QTest::qWaitFor([&] { return browser.dirs->directory() == big; }));
  QVERIFY(browser.files->isReading());
  QVERIFY(browser.allIn(big));
  QCOMPARE(FolderPath(*browser.listing->shownFolder()), big);
  QCOMPARE(browser.files->count(), 0);
  QCOMPARE(browser.files->fileName(), std::string());
  QCOMPARE(browser.dirs->lineText(browser.dirs->currentDirectoryRow()), std::string("big"));
  QTRY_COMPARE(browser.files->viewport()->cursor().shape(), Qt::BusyCursor);

  QVERIFY(browser.letGoAndSettle(threadsBefore));
  QVERIFY(browser.read());
  QVERIFY(browser.allIn(big));
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"big.pce"});
}

void TestFolderListing::aFailedChangeAfterAGivenUpOneLeavesTheFolderShownCurrent() {
  // A change given up while the system enters its folder, then a change that fails: the lists
  // stay on the folder shown, and so does the current directory once the first call ends.
  const fs::path home = directory_->path();
  QVERIFY(MakeEntries(home, {"here.pce", "late/"}));
  const std::string late = (home / "late").string();
  const int threadsBefore = LaneThreadsRunning();
  Browser browser;
  browser.window.show();
  QVERIFY(browser.read());
  browser.held->hold(late, HeldFolders::Hold::Entering);
  browser.dirs->setDirectory(late);
  QVERIFY(QTest::qWaitFor([&] { return browser.held->waiting() > 0; }));
  CapturedErrors::TakeMessage();

  browser.dirs->setDirectory((home / "missing").string());
  QVERIFY(browser.read());
  QCOMPARE(CapturedErrors::TakeMessage(), std::string("Invalid filename"));
  QVERIFY(browser.letGoAndSettle(threadsBefore));
  QVERIFY(browser.allIn(home.string()));
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"here.pce"});
}

void TestFolderListing::listingPastItsBoundEndsWithWhatItReadAndSaysSo_data() {
  // 50 games of 10 bytes each ("game00.pce"), read with a bound far below them.
  QTest::addColumn<int>("entries");
  QTest::addColumn<int>("nameBytes");
  QTest::addColumn<int>("most");  // games listed at most
  QTest::newRow("entries") << 20 << 1'000'000 << 20;
  QTest::newRow("bytes of names") << 1'000'000 << 100 << 11;
}

void TestFolderListing::listingPastItsBoundEndsWithWhatItReadAndSaysSo() {
  QFETCH(int, entries);
  QFETCH(int, nameBytes);
  QFETCH(int, most);
  const fs::path home = directory_->path();
  QList<QByteArray> games;
  for (int n = 0; n < 50; ++n)
    games << QByteArray("game") + QByteArray::number(n).rightJustified(2, '0') + ".pce";
  QVERIFY(MakeEntries(home, games));
  FolderCalls calls;
  calls.read = [bound = ListingBound{static_cast<std::size_t>(entries),
                                     static_cast<std::size_t>(nameBytes)}](
                   const FolderDescriptor& folder, const std::optional<WildcardMask>& mask,
                   bool subDirectories, const std::atomic<bool>* stop) {
    return ReadFolder(folder.Get(), mask, subDirectories, stop, bound);
  };
  FolderListing listing(nullptr, calls);
  TFileListBox list;
  list.setListing(&listing);
  CapturedErrors::TakeMessage();
  list.show();
  QVERIFY(WaitForReading(list));
  QVERIFY2(list.count() > 0 && list.count() <= most, qPrintable(QString::number(list.count())));
  QCOMPARE(
      CapturedErrors::TakeMessage(),
      std::string("The folder holds more entries than can be listed: only the first are shown"));
}

QTEST_ERROR_REPORT_MAIN(TestFolderListing)
#include "tst_folder_listing.moc"
