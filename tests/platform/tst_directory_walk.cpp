// A walk of a folder that its visit leaves by an exception closes every descriptor it opened:
// a browser that meets a bad entry again and again must not run out of descriptors.
#include <QTest>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/folders/directory_walk.h"
#include "test_support.h"

using namespace kobalnch;
using namespace kobalnch::test;

class TestDirectoryWalk : public QObject {
  Q_OBJECT

 private slots:
  void visitThatThrowsLeavesNothingOpen_data();
  void visitThatThrowsLeavesNothingOpen();
};

void TestDirectoryWalk::visitThatThrowsLeavesNothingOpen_data() {
  QTest::addColumn<bool>("atTheLinksAnswer");
  QTest::newRow("at an entry") << false;
  QTest::newRow("at a link, once its target has answered") << true;
}

void TestDirectoryWalk::visitThatThrowsLeavesNothingOpen() {
  QFETCH(bool, atTheLinksAnswer);
  WorkingDirectory dir;
  WriteBytes(dir.path() / "game.pce", "");
  fs::create_symlink("game.pce", dir.path() / "link.pce");
  const int before = OpenDescriptors();
  for (int walk = 0; walk < 3; ++walk) {
    int linkVisits = 0;
    try {
      WalkDirectory(dir.path().string(), [&](const WalkedEntry& entry) {
        if (entry.Name() != "link.pce") return true;
        static_cast<void>(entry.Kind());  // asks for the link's target
        if (!atTheLinksAnswer || ++linkVisits == 2) throw std::runtime_error("bad entry");
        return true;
      });
      QFAIL("the visit's exception did not leave the walk");
    } catch (const std::runtime_error& error) {
      QCOMPARE(std::string(error.what()), std::string("bad entry"));
    }
  }
  // A link's question may still be letting its own copy of the folder go on its thread.
  QTRY_COMPARE_WITH_TIMEOUT(OpenDescriptors(), before, 10000);
}

QTEST_APPLESS_MAIN(TestDirectoryWalk)
#include "tst_directory_walk.moc"
