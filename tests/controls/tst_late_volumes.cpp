// The browser beside volumes that answer late (run by late_volumes_test.sh, which mounts them
// privately): one that stops answering while a flag file exists, reached by its mount point, by
// a link, after it was entered and one folder deeper; one that answers each request after
// 0.3 s; a folder holding links into the stopped one. A watchdog fails the test whenever the GUI
// thread does not answer within 100 ms.
#include <dirent.h>

#include <QTest>

#include "browser_fixtures.h"
#include "controls/directory_list_box.h"
#include "controls/drive_combo_box.h"
#include "controls/file_list_box.h"
#include "held_folders.h"
#include "platform_qt/volumes/mounted_volumes.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

std::string Env(const char* name) { return qEnvironmentVariable(name).toStdString(); }
std::string Toggling() { return Env("KOBALNCH_TOGGLING_MOUNT"); }
std::string Slow() { return Env("KOBALNCH_SLOW_MOUNT"); }

// The toggling volume stops answering, or answers again (every request waiting is answered).
void Stop() { WriteBytes(Env("KOBALNCH_STOP_FLAG"), ""); }
void Restart() { fs::remove(Env("KOBALNCH_STOP_FLAG")); }

// The whole browser linked as in the main window, with a watchdog on the GUI thread that lets
// the volume answer again should the GUI thread wait on it.
struct Browser : LinkedLists {
  GuiWatchdog watchdog{Restart};
  Browser() { window.show(); }
  ~Browser() { Restart(); }
  int rowOf(const std::string& text) const {
    for (int row = dirs->count() - 1; row >= 0; --row) {
      if (dirs->lineText(row) == text) return row;
    }
    return -1;
  }
};

}  // namespace

class TestLateVolumes : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup() { Restart(); }
  void zeroBlockVolumeIsListed();
  void stoppedVolumeNeverHoldsTheWindow_data();
  void stoppedVolumeNeverHoldsTheWindow();
  void slowVolumeNeverHoldsTheWindow();
  void linksIntoAStoppedVolumeNeverHoldTheListing();
  void linkAnsweredAfterItsReadingJoinsTheNext();

 private:
  std::string home_;
};

void TestLateVolumes::initTestCase() {
  QVERIFY2(!Toggling().empty() && !Slow().empty(), "run by late_volumes_test.sh");
  home_ = Cwd();
}

void TestLateVolumes::init() {
  Restart();
  fs::current_path(home_);
}

void TestLateVolumes::zeroBlockVolumeIsListed() {
  // The volumes report no blocks at all, as many FUSE volumes do; they hold files all the same.
  const std::vector<VolumeDescription> volumes = MountedVolumes();
  const auto toggling = std::find_if(volumes.begin(), volumes.end(), [](const auto& volume) {
    return volume.mountPoint == Toggling();
  });
  QVERIFY2(toggling != volumes.end(), "a volume of zero blocks is not listed");
  QVERIFY(AskedVolume(*toggling).answered);
}

void TestLateVolumes::stoppedVolumeNeverHoldsTheWindow_data() {
  QTest::addColumn<QString>("how");
  for (const char* how : {"mount point", "link", "entered, then a mode", "entered, then deeper",
                          "entered, then the folder read afresh"}) {
    QTest::newRow(how) << QString::fromLatin1(how);
  }
}

void TestLateVolumes::stoppedVolumeNeverHoldsTheWindow() {
  QFETCH(QString, how);
  const std::string games = Toggling() + "/games";
  QVERIFY(fs::create_directories(home_ + "/local"));
  fs::create_symlink(games, home_ + "/local/link");
  Browser browser;
  QVERIFY(browser.read());

  if (how == "mount point") {
    Stop();
    browser.dirs->setDirectory(Toggling());
  } else if (how == "link") {
    browser.dirs->setDirectory(home_ + "/local");
    QVERIFY(browser.read());
    Stop();
    browser.dirs->openItem(browser.rowOf("link"));
  } else {
    browser.dirs->setDirectory(games);
    QVERIFY(browser.read());
    QCOMPARE(Entries(*browser.files), QList<QByteArray>{"game.pce"});
    Stop();  // the server goes away while the user is in its folder
    if (how.endsWith("a mode")) {
      browser.files->setMask(QStringLiteral("*.iso"));
    } else if (how.endsWith("deeper")) {
      browser.dirs->openItem(browser.rowOf("deep"));
    } else {
      browser.files->reread();
    }
  }
  QVERIFY2(!browser.watchdog.stalled(), "the change waited on the GUI thread");
  QVERIFY(browser.files->isReading());
  QVERIFY(browser.answers());
  QCOMPARE(browser.files->fileName(), std::string());

  // Elsewhere at once; the volume answers only afterwards, and that changes nothing.
  browser.dirs->setDirectory(home_);
  QVERIFY(browser.read());
  QVERIFY(browser.allIn(home_));
  Restart();
  QVERIFY(QTest::qWaitFor([] { return LaneThreadsRunning() == 0; }));
  QCoreApplication::sendPostedEvents();
  QVERIFY(browser.allIn(home_));
  QVERIFY(!browser.watchdog.stalled());
  fs::remove_all(home_ + "/local");
}

void TestLateVolumes::slowVolumeNeverHoldsTheWindow() {
  Browser browser;
  QVERIFY(browser.read());
  browser.dirs->setDirectory(Slow() + "/games");
  QVERIFY(browser.read());
  QVERIFY(browser.allIn(Slow() + "/games"));
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"game.pce"});
  browser.files->setMask(QStringLiteral("*.p?e"));
  QVERIFY(browser.read());
  browser.dirs->openItem(browser.rowOf("deep"));
  QVERIFY(browser.read());
  QVERIFY(browser.allIn(Slow() + "/games/deep"));
  QVERIFY2(!browser.watchdog.stalled(), "the GUI thread waited on the slow volume");
}

void TestLateVolumes::linksIntoAStoppedVolumeNeverHoldTheListing() {
  const std::string mixed = home_ + "/mixed";
  QVERIFY(fs::create_directories(mixed + "/sub"));
  QVERIFY(MakeEntries(mixed, {"a.pce", "near.pce -> a.pce"}));
  fs::create_symlink(Toggling() + "/game.pce", mixed + "/gone.pce");
  fs::create_symlink(Toggling() + "/games", mixed + "/gone");
  Browser browser;
  QVERIFY(browser.read());
  Stop();
  QVERIFY(QTest::qWaitFor([] { return LaneThreadsRunning() == 0; }));
  const int threadsBefore = ThreadCount();

  browser.dirs->setDirectory(mixed);
  QVERIFY(browser.read());
  QVERIFY(browser.allIn(mixed));
  QCOMPARE(Entries(*browser.files), (QList<QByteArray>{"a.pce", "near.pce"}));
  QCOMPARE(browser.dirs->lineText(browser.dirs->count() - 1), std::string("sub"));
  // Every reading asks the links that answer again, and the link that answers is listed every
  // time; the two that hang are asked once, so one thread each waits on the volume.
  for (int round = 0; round < 20; ++round) {
    browser.files->setMask(round % 2 == 0 ? QStringLiteral("*.p?e") : QStringLiteral("*.pce"));
    QVERIFY(browser.read());
    QCOMPARE(Entries(*browser.files), (QList<QByteArray>{"a.pce", "near.pce"}));
  }
  // A thread of the last reading may still be on its way out as the threads are counted: the
  // count is waited for, and stays above the bound when threads pile up.
  QVERIFY2(QTest::qWaitFor([&] { return ThreadCount() <= threadsBefore + 2; }),
           qPrintable(QString::number(ThreadCount() - threadsBefore)));
  QVERIFY(!browser.watchdog.stalled());
  Restart();
  browser.files->reread();
  QVERIFY(browser.read());
  QCOMPARE(Entries(*browser.files), (QList<QByteArray>{"a.pce", "gone.pce", "near.pce"}));
  QVERIFY(QTest::qWaitFor([] { return LaneThreadsRunning() == 0; }));
  fs::remove_all(mixed);
}

void TestLateVolumes::linkAnsweredAfterItsReadingJoinsTheNext() {
  // A share that stops, answers again a moment, and stops again: what its links point to came
  // after the first reading had given up on them; the next reading lists them, although the
  // share has stopped again by then (the kernel keeps nothing of it: it is mounted uncached).
  const std::string flapping = home_ + "/flapping";
  QVERIFY(fs::create_directories(flapping));
  QVERIFY(MakeEntries(flapping, {"a.pce"}));
  fs::create_symlink(Toggling() + "/game.pce", flapping + "/t1.pce");
  fs::create_symlink(Toggling() + "/games/game.pce", flapping + "/t2.pce");
  Browser browser;
  QVERIFY(browser.read());
  Stop();
  browser.dirs->setDirectory(flapping);
  QVERIFY(browser.read());
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"a.pce"});

  Restart();
  QVERIFY(QTest::qWaitFor([] { return LaneThreadsRunning() == 0; }));  // the answers came
  Stop();
  browser.files->reread();
  QVERIFY(browser.read());
  QCOMPARE(Entries(*browser.files), (QList<QByteArray>{"a.pce", "t1.pce", "t2.pce"}));
  QVERIFY(!browser.watchdog.stalled());
  Restart();
  QVERIFY(QTest::qWaitFor([] { return LaneThreadsRunning() == 0; }));
  fs::remove_all(flapping);
}

QTEST_ERROR_REPORT_MAIN(TestLateVolumes)
#include "tst_late_volumes.moc"
