// The drive selector: how volumes read and which are listed, which one is shown, and how
// choosing one moves the browser.
#include <QTest>

#include "browser_fixtures.h"
#include "controls/directory_list_box.h"
#include "controls/drive_combo_box.h"
#include "controls/file_list_box.h"
#include "platform/errors/error_classes.h"
#include "platform/volumes/volumes.h"

using namespace kobalnch;
using namespace kobalnch::test;

Q_DECLARE_METATYPE(kobalnch::VolumeKind)

namespace {

// Two volumes that every Linux machine has mounted.
std::vector<VolumeDescription> RootAndProc() {
  return {{"/", "ext4", "root", "/dev/sda1"}, {"/proc", "proc", "", "proc"}};
}

// The whole browser linked as in the main window.
struct Browser {
  QWidget window;
  TDriveComboBox* drives;
  TDirectoryListBox* dirs = new TDirectoryListBox(&window);
  TFileListBox* files = new TFileListBox(&window);
  explicit Browser(std::vector<VolumeDescription> volumes)
      : drives(new TDriveComboBox(std::move(volumes), &window)) {
    dirs->setFileList(files);
    drives->setDirList(dirs);
    window.show();
  }
  void verifyAllIn(const std::string& directory) const {
    QCOMPARE(dirs->directory(), directory);
    QCOMPARE(files->directory(), directory);
    QCOMPARE(Cwd(), directory);
  }
  // Waits until both lists have what the last change read.
  [[nodiscard]] bool read() { return BothRead(*dirs, *files); }
};

}  // namespace

class TestDriveComboBox : public QObject {
  Q_OBJECT

 private slots:
  void volumeText_data();
  void volumeText();
  void volumeHolding_data();
  void volumeHolding();
  void lastMountOfAMountPointIsKept();
  void realListShowsVolumeOfCurrentDirectory();
  void picturePerKind();
  void choosingVolumeOpensRememberedDirectory();
  void choosingByKeyboard();
  void choosingShownVolumeDoesNothing();
  void goneVolumeRaisesInvalidDrive();
  void refusedDirectoryKeepsListsOnOldOne();
};

void TestDriveComboBox::volumeText_data() {
  QTest::addColumn<QString>("mountPoint");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("device");
  QTest::addColumn<QString>("text");
  QTest::addColumn<VolumeKind>("kind");
  QTest::addColumn<bool>("holdsFiles");

  using K = VolumeKind;
  QTest::newRow("hard disk with label") << "/"
                                        << "ext4"
                                        << "Root"
                                        << "/dev/sda1"
                                        << "/: [Root]" << K::HardDisk << true;
  QTest::newRow("hard disk without label")
      << "/home"
      << "xfs"
      << ""
      << "/dev/sda2"
      << "/home: [ - no volume label - ]" << K::HardDisk << true;
  QTest::newRow("floppy") << "/media/floppy"
                          << "vfat"
                          << "DISK1"
                          << "/dev/fd0"
                          << "/media/floppy:" << K::Floppy << true;
  QTest::newRow("cd-rom") << "/media/cdrom"
                          << "iso9660"
                          << "GAMES_CD"
                          << "/dev/sr0"
                          << "/media/cdrom: [GAMES_CD]" << K::CdRom << true;
  QTest::newRow("dvd") << "/media/dvd"
                       << "udf"
                       << ""
                       << "/dev/sr1"
                       << "/media/dvd: [ - no volume label - ]" << K::CdRom << true;
  QTest::newRow("windows share") << "/mnt/share"
                                 << "cifs"
                                 << ""
                                 << "//server/Games"
                                 << "/mnt/share: //server/Games" << K::Network << true;
  QTest::newRow("nfs") << "/mnt/nfs"
                       << "nfs4"
                       << ""
                       << "server:/export"
                       << "/mnt/nfs: server:/export" << K::Network << true;
  QTest::newRow("sshfs") << "/mnt/remote"
                         << "fuse.sshfs"
                         << ""
                         << "user@host:/games"
                         << "/mnt/remote: user@host:/games" << K::Network << true;
  QTest::newRow("9p") << "/mnt/host"
                      << "9p"
                      << ""
                      << "hostshare"
                      << "/mnt/host: hostshare" << K::Network << true;
  QTest::newRow("ceph") << "/mnt/ceph"
                        << "ceph"
                        << ""
                        << "mon1:6789:/games"
                        << "/mnt/ceph: mon1:6789:/games" << K::Network << true;
  QTest::newRow("webdav") << "/mnt/dav"
                          << "fuse.davfs"
                          << ""
                          << "https://host/games"
                          << "/mnt/dav: https://host/games" << K::Network << true;
  QTest::newRow("tmpfs") << "/dev/shm"
                         << "tmpfs"
                         << ""
                         << "tmpfs"
                         << "/dev/shm: [ - no volume label - ]" << K::RamDisk << true;
  QTest::newRow("ramfs") << "/mnt/ram"
                         << "ramfs"
                         << ""
                         << "ramfs"
                         << "/mnt/ram: [ - no volume label - ]" << K::RamDisk << true;
  QTest::newRow("mount point with space") << "/media/My Games"
                                          << "exfat"
                                          << "My Games"
                                          << "/dev/sdb1"
                                          << "/media/My Games: [My Games]" << K::HardDisk << true;
  for (const char* pseudo : {"proc", "sysfs", "cgroup", "cgroup2", "devpts", "mqueue", "debugfs",
                             "tracefs", "securityfs", "bpf", "configfs", "autofs", "devtmpfs"}) {
    QTest::newRow(pseudo) << QString("/x") << QString(pseudo) << QString() << QString(pseudo)
                          << "/x: [ - no volume label - ]" << K::HardDisk << false;
  }
}

void TestDriveComboBox::volumeText() {
  QFETCH(QString, mountPoint);
  QFETCH(QString, type);
  QFETCH(QString, label);
  QFETCH(QString, device);
  QFETCH(QString, text);
  QFETCH(VolumeKind, kind);
  QFETCH(bool, holdsFiles);
  const VolumeDescription volume{mountPoint.toStdString(), type.toStdString(), label.toStdString(),
                                 device.toStdString()};

  QCOMPARE(QString::fromStdString(VolumeText(volume)), text);
  QCOMPARE(KindOfVolume(volume), kind);
  QCOMPARE(!IsPseudoFileSystem(volume.fileSystemType), holdsFiles);
}

void TestDriveComboBox::volumeHolding_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("volume");
  QTest::newRow("root") << "/" << 0;
  QTest::newRow("a mount point itself") << "/home" << 1;
  QTest::newRow("below a mount point") << "/home/user/games" << 1;
  QTest::newRow("same start, other name") << "/homework" << 0;
  QTest::newRow("nested mount") << "/home/user/mnt/x" << 2;
  QTest::newRow("beside the nested mount") << "/home/user/mnt2" << 1;
}

void TestDriveComboBox::volumeHolding() {
  QFETCH(QString, path);
  QFETCH(int, volume);
  const std::vector<VolumeDescription> volumes = {
      {"/", "ext4", "", ""}, {"/home", "ext4", "", ""}, {"/home/user/mnt", "ext4", "", ""}};
  QCOMPARE(VolumeHolding(volumes, path.toStdString()), volume);
}

// A volume mounted over another at /media/cd hides it; the list is sorted by mount point.
void TestDriveComboBox::lastMountOfAMountPointIsKept() {
  std::vector<VolumeDescription> volumes = {{"/media/cd", "iso9660", "first", "/dev/sr0"},
                                            {"/", "ext4", "root", "/dev/sda1"},
                                            {"/media/cd", "udf", "second", "/dev/sr1"}};
  KeepLastOfEachMountPoint(volumes);
  QCOMPARE(volumes.size(), std::size_t(2));
  QCOMPARE(volumes[0].mountPoint, std::string("/"));
  QCOMPARE(volumes[1].mountPoint, std::string("/media/cd"));
  QCOMPARE(volumes[1].label, std::string("second"));
}

void TestDriveComboBox::realListShowsVolumeOfCurrentDirectory() {
  WorkingDirectory dir;
  TDriveComboBox drives;
  const std::vector<VolumeDescription>& volumes = drives.volumes();

  QVERIFY(!volumes.empty());
  QCOMPARE(drives.count(), static_cast<int>(volumes.size()));
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    QVERIFY2(!IsPseudoFileSystem(volumes[i].fileSystemType), volumes[i].mountPoint.c_str());
    QVERIFY(fs::is_directory(volumes[i].mountPoint));
    if (i > 0) QVERIFY(volumes[i - 1].mountPoint < volumes[i].mountPoint);
  }
  const int holding = VolumeHolding(volumes, Cwd());
  QVERIFY(holding >= 0);
  QCOMPARE(drives.currentIndex(), holding);
  QCOMPARE(drives.currentText(), QString::fromStdString(VolumeText(volumes[holding])));
  QCOMPARE(drives.rememberedDirectory(holding), Cwd());
  QVERIFY(!drives.isEditable());
}

void TestDriveComboBox::picturePerKind() {
  WorkingDirectory dir;
  TDriveComboBox drives({{"/", "ext4", "", "/dev/sda1"},
                         {"/a", "iso9660", "", "/dev/sr0"},
                         {"/b", "nfs", "", "server:/x"},
                         {"/c", "tmpfs", "", "tmpfs"},
                         {"/d", "vfat", "", "/dev/fd0"},
                         {"/e", "xfs", "", "/dev/sdb1"}});
  auto picture = [&](int row) { return drives.itemIcon(row).pixmap(16).toImage(); };
  for (int row = 0; row < 5; ++row) {
    QVERIFY(!picture(row).isNull());
    for (int other = 0; other < row; ++other) QVERIFY(picture(row) != picture(other));
  }
  QCOMPARE(picture(5), picture(0));
}

void TestDriveComboBox::choosingVolumeOpensRememberedDirectory() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"sub/"}));
  Browser browser(RootAndProc());
  QVERIFY(browser.read());
  QCOMPARE(browser.drives->currentIndex(), 0);
  browser.dirs->setDirectory((dir.path() / "sub").string());

  // At first a volume's root.
  QVERIFY(browser.read());
  browser.drives->chooseVolume(1);
  QVERIFY(browser.read());
  browser.verifyAllIn("/proc");
  QCOMPARE(browser.drives->currentIndex(), 1);
  browser.dirs->setDirectory("/proc/sys");
  QVERIFY(browser.read());

  browser.drives->chooseVolume(0);
  QVERIFY(browser.read());
  browser.verifyAllIn((dir.path() / "sub").string());
  QCOMPARE(browser.drives->currentIndex(), 0);

  browser.drives->chooseVolume(1);
  QVERIFY(browser.read());
  browser.verifyAllIn("/proc/sys");
}

void TestDriveComboBox::choosingByKeyboard() {
  WorkingDirectory dir;
  Browser browser(RootAndProc());
  QVERIFY(browser.read());

  QTest::keyClick(browser.drives, Qt::Key_Down);
  QVERIFY(browser.read());
  browser.verifyAllIn("/proc");
  QTest::keyClick(browser.drives, Qt::Key_Up);
  QVERIFY(browser.read());
  browser.verifyAllIn(dir.path().string());
}

void TestDriveComboBox::choosingShownVolumeDoesNothing() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"a.pce"}));
  Browser browser(RootAndProc());
  QVERIFY(browser.read());
  QVERIFY(MakeEntries(dir.path(), {"b.pce"}));
  fs::current_path("/");  // behind the browser's back: a reading would come back

  browser.drives->chooseVolume(0);
  QCOMPARE(Cwd(), std::string("/"));
  QCOMPARE(browser.files->count(), 1);

  // Even when the volume shown has gone meanwhile: nothing is asked, so nothing is refused.
  fs::current_path(dir.path());
  Browser gone({{"/", "ext4", "", "/dev/sda1"}, {dir.path().string(), "vfat", "", "/dev/sdb1"}});
  QVERIFY(gone.read());
  QCOMPARE(gone.drives->currentIndex(), 1);
  gone.drives->chooseVolume(1);
  QVERIFY(!gone.files->isReading());
}

void TestDriveComboBox::goneVolumeRaisesInvalidDrive() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"unmounted/"}));
  Browser browser({{"/", "ext4", "", "/dev/sda1"},
                   {(dir.path() / "unmounted").string(), "vfat", "", "/dev/sdb1"}});
  QVERIFY(browser.read());

  try {
    browser.drives->chooseVolume(1);
    QFAIL("choosing a volume that is gone raised nothing");
  } catch (const EInOutError& error) {
    QCOMPARE(error.ErrorCode(), 15);
    QCOMPARE(std::string(error.what()), std::string("Invalid drive"));
  }
  QCOMPARE(browser.drives->currentIndex(), 1);
  browser.verifyAllIn(dir.path().string());
}

void TestDriveComboBox::refusedDirectoryKeepsListsOnOldOne() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"sub/"}));
  Browser browser(RootAndProc());
  QVERIFY(browser.read());
  browser.dirs->setDirectory((dir.path() / "sub").string());
  QVERIFY(browser.read());
  browser.drives->chooseVolume(1);
  QVERIFY(browser.read());
  fs::remove(dir.path() / "sub");
  CapturedErrors::TakeMessage();

  browser.drives->chooseVolume(0);
  QVERIFY(browser.read());
  QCOMPARE(CapturedErrors::TakeMessage(), std::string("Invalid filename"));
  QCOMPARE(browser.drives->currentIndex(), 0);
  browser.verifyAllIn("/proc");
}

QTEST_ERROR_REPORT_MAIN(TestDriveComboBox)
#include "tst_drive_combo_box.moc"
