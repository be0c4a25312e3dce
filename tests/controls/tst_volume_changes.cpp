// The browser as volumes come and go under it (run by volume_changes_test.sh, in a private
// mount namespace, where this program mounts volumes of its own): a volume let go lazily while
// its folder is shown (a stick pulled, as a desktop lets a busy one go) is told, and the browser
// goes to the nearest folder still there, never to another folder that the detached folder's
// own path names; a volume mounted on the folder shown is listed by F5.
#include <sys/mount.h>

#include <QTest>

#include "browser_fixtures.h"
#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// A memory volume mounted at `where` for the test (let go lazily, at the latest at its end).
class MountedVolume {
 public:
  explicit MountedVolume(const fs::path& where) : where_(where) {
    mounted_ = mount("volume-changes", where.c_str(), "tmpfs", 0, nullptr) == 0;
  }
  ~MountedVolume() { letGo(); }
  MountedVolume(const MountedVolume&) = delete;
  MountedVolume& operator=(const MountedVolume&) = delete;
  bool mounted() const { return mounted_; }
  // As a desktop lets go of a busy stick: at once, while folders on it are still open.
  bool letGo() {
    return !std::exchange(mounted_, false) || umount2(where_.c_str(), MNT_DETACH) == 0;
  }

 private:
  fs::path where_;
  bool mounted_ = false;
};

struct Browser : LinkedLists {
  Browser() { window.show(); }
};

}  // namespace

class TestVolumeChanges : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(qEnvironmentVariable("KOBALNCH_IN_NAMESPACE") == QLatin1String("1"),
             "run by volume_changes_test.sh");
  }
  void init() { directory_ = std::make_unique<WorkingDirectory>(); }
  void cleanup() { directory_.reset(); }
  void volumeLetGoIsToldAndLeft_data();
  void volumeLetGoIsToldAndLeft();
  void volumeMountedOnTheFolderShownIsListedAfresh();

 private:
  std::unique_ptr<WorkingDirectory> directory_;
};

void TestVolumeChanges::volumeLetGoIsToldAndLeft_data() {
  QTest::addColumn<QString>("then");
  QTest::newRow("read afresh") << QStringLiteral("read afresh");
  QTest::newRow("another mask") << QStringLiteral("another mask");
}

void TestVolumeChanges::volumeLetGoIsToldAndLeft() {
  QFETCH(QString, then);
  // The stick's folder "tmp": once the stick is let go, the kernel names it by its path on the
  // detached stick, "/tmp", a real folder of this machine.
  const fs::path stick = directory_->path() / "stick";
  fs::create_directory(stick);
  MountedVolume volume(stick);
  QVERIFY(volume.mounted());
  QVERIFY(MakeEntries(stick, {"tmp/", "tmp/game.pce"}));
  Browser browser;
  QVERIFY(browser.read());
  browser.dirs->setDirectory((stick / "tmp").string());
  QVERIFY(browser.read());
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"game.pce"});
  CapturedErrors::TakeMessage();

  QVERIFY(volume.letGo());
  if (then == QLatin1String("read afresh")) {
    browser.files->reread();
  } else {
    browser.files->setMask(QStringLiteral("*.p?e"));
  }
  QVERIFY(browser.read());
  QCOMPARE(CapturedErrors::TakeMessage(), std::string("the folder's volume has gone"));
  QVERIFY2(browser.allIn(stick.string()), browser.dirs->directory().c_str());
  QCOMPARE(browser.files->count(), 0);
}

void TestVolumeChanges::volumeMountedOnTheFolderShownIsListedAfresh() {
  // A disc mounted on the empty folder the user looks at.
  const fs::path drive = directory_->path() / "cdrom";
  fs::create_directory(drive);
  Browser browser;
  browser.dirs->setDirectory(drive.string());
  QVERIFY(browser.read());
  QCOMPARE(browser.files->count(), 0);

  MountedVolume disc(drive);
  QVERIFY(disc.mounted());
  QVERIFY(MakeEntries(drive, {"disc.pce", "extras/"}));
  browser.files->reread();
  QVERIFY(browser.read());
  QCOMPARE(Entries(*browser.files), QList<QByteArray>{"disc.pce"});
  QCOMPARE(browser.dirs->lineText(browser.dirs->count() - 1), std::string("extras"));
  QVERIFY(browser.allIn(drive.string()));
  // Out of the disc before it goes.
  browser.dirs->setDirectory(directory_->path().string());
  QVERIFY(browser.read());
}

QTEST_ERROR_REPORT_MAIN(TestVolumeChanges)
#include "tst_volume_changes.moc"
