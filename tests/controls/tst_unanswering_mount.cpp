// The browser beside a volume that never answers (run by unanswering_mount_test.sh, which mounts
// one privately and names it in KOBALNCH_STUCK_MOUNT): the drive list is read without it, and
// entering it or choosing its drive leaves the window answering, showing that it waits, and
// free to go elsewhere. When the volume's server goes away at last, the opening ends as a
// refused change does.
#include <signal.h>

#include <QTest>

#include "browser_fixtures.h"
#include "controls/directory_list_box.h"
#include "controls/drive_combo_box.h"
#include "controls/file_list_box.h"
#include "platform_qt/volumes/mounted_volumes.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

std::string StuckMount() { return qEnvironmentVariable("KOBALNCH_STUCK_MOUNT").toStdString(); }

// The whole browser linked as in the main window, over the volumes mounted now.
struct Browser : LinkedLists {
  TDriveComboBox* drives = new TDriveComboBox(&window);
  Browser() {
    drives->setGeometry(0, 0, 300, 22);
    dirs->setGeometry(0, 30, 300, 200);
    files->setGeometry(0, 240, 300, 200);
    drives->setDirList(dirs);
    window.resize(300, 440);
    window.show();
  }
  int volumeAt(const std::string& mountPoint) const {
    for (std::size_t i = 0; i < drives->volumes().size(); ++i) {
      if (drives->volumes()[i].mountPoint == mountPoint) return static_cast<int>(i);
    }
    return -1;
  }
  // The change waits, and the pointer says so once that has lasted a moment.
  [[nodiscard]] bool showsWaiting() const {
    return dirs->isOpening() &&
           QTest::qWaitFor([this] { return dirs->viewport()->cursor().shape() == Qt::BusyCursor; });
  }
};

}  // namespace

class TestUnansweringMount : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void driveListIsReadWithoutIt();
  void enteringItLeavesTheWindowAnswering();
  void choosingItsDriveLetsTheUserGoElsewhere();
  void serverGoneEndsTheOpeningAsARefusal();
};

void TestUnansweringMount::initTestCase() {
  QVERIFY2(!StuckMount().empty(), "run by unanswering_mount_test.sh");
  QVERIFY(fs::create_directories("games"));
  QVERIFY(MakeEntries("games", {"game.pce"}));
}

void TestUnansweringMount::driveListIsReadWithoutIt() {
  const std::vector<VolumeDescription> volumes = MountedVolumes();
  const auto stuck = std::find_if(volumes.begin(), volumes.end(), [](const auto& volume) {
    return volume.mountPoint == StuckMount();
  });
  QVERIFY2(stuck != volumes.end(), "the volume that does not answer is not listed");
  QVERIFY(!stuck->answered);
  QCOMPARE(VolumeText(*stuck), StuckMount() + ": [ - no volume label - ]");

  Browser browser;
  QVERIFY(browser.read());
  const int index = browser.volumeAt(StuckMount());
  QVERIFY(index >= 0);
  QCOMPARE(browser.drives->itemText(index),
           QString::fromStdString(StuckMount() + ": [ - no volume label - ]"));
}

void TestUnansweringMount::enteringItLeavesTheWindowAnswering() {
  const std::string home = Cwd(), games = (fs::path(home) / "games").string();
  Browser browser;
  QVERIFY(browser.read());

  browser.dirs->setDirectory(StuckMount());
  QVERIFY(browser.showsWaiting());
  QVERIFY(browser.allIn(home));
  QVERIFY(browser.answers());

  // Elsewhere: the waiting opening is given up.
  browser.dirs->setDirectory(games);
  QVERIFY(browser.read());
  QVERIFY(browser.allIn(games));
  QCOMPARE(browser.files->count(), 1);
  QCOMPARE(browser.dirs->viewport()->cursor().shape(), Qt::ArrowCursor);
  browser.dirs->setDirectory(home);
  QVERIFY(browser.read());
}

void TestUnansweringMount::choosingItsDriveLetsTheUserGoElsewhere() {
  const std::string home = Cwd();
  Browser browser;
  QVERIFY(browser.read());
  const int stuck = browser.volumeAt(StuckMount()), own = browser.drives->currentIndex();
  QVERIFY(stuck >= 0 && own >= 0 && stuck != own);

  browser.drives->chooseVolume(stuck);
  QCOMPARE(browser.drives->currentIndex(), stuck);
  QVERIFY(browser.showsWaiting());
  QVERIFY(browser.allIn(home));
  QVERIFY(browser.answers());
  QCOMPARE(browser.files->fileName(), std::string());

  browser.drives->chooseVolume(own);
  QVERIFY(!browser.dirs->isOpening());
  QVERIFY(browser.read());
  QCOMPARE(browser.drives->currentIndex(), own);
  QVERIFY(browser.allIn(home));
}

void TestUnansweringMount::serverGoneEndsTheOpeningAsARefusal() {
  const std::string home = Cwd();
  Browser browser;
  QVERIFY(browser.read());
  browser.dirs->setDirectory(StuckMount());
  QVERIFY(browser.showsWaiting());
  CapturedErrors::TakeMessage();

  // The server goes away: the volume fails every request from now on.
  QCOMPARE(kill(qEnvironmentVariable("KOBALNCH_STUCK_SERVER").toInt(), SIGKILL), 0);
  QVERIFY(WaitForReading(*browser.dirs));

  QCOMPARE(CapturedErrors::TakeMessage(), std::string("I/O error 107"));
  QVERIFY(!browser.dirs->isOpening());
  QVERIFY(browser.allIn(home));
  QVERIFY(browser.answers());
}

QTEST_ERROR_REPORT_MAIN(TestUnansweringMount)
#include "tst_unanswering_mount.moc"
