// The batch file's bytes, and how saving it fails.
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>

#include "launch/batch_file.h"
#include "launch/run_command.h"
#include "platform/errors/error_classes.h"
#include "test_support.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// Records the start requests instead of making them.
struct RecordingStarter {
  std::vector<std::string> started;
  BatchStarter starter() {
    return [this](const BatchFile& file) { started.push_back(file.path); };
  }
};

std::vector<std::string> AllLines(const TextLines& lines) {
  std::vector<std::string> all;
  for (int i = 0; i < lines.Count(); ++i) all.push_back(lines.Line(i));
  return all;
}

}  // namespace

class TestBatchFile : public QObject {
  Q_OBJECT

 private slots:
  void bytesForEachBoxShape_data();
  void bytesForEachBoxShape();
  void longerFileIsReplaced();
  void longLinesAreWrittenWhole();
  void cannotCreateFile();
  void writeFailsWhenTheDiskIsFull();
  void ownBatchFileStaysWritableUnderAnyUmask();
};

void TestBatchFile::bytesForEachBoxShape_data() {
  QTest::addColumn<QByteArray>("boxText");
  QTest::addColumn<QByteArray>("boxAfter");
  QTest::addColumn<QByteArray>("fileBytes");

  const QByteArray c = "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce";
  QTest::newRow("one line") << QByteArray("Ko-Ba!") << c << c + "\r\n";
  QTest::newRow("two lines") << QByteArray("X\nY") << c + "\nY" << c + "\r\nY\r\n";
  QTest::newRow("trailing line break") << QByteArray("X\n") << c << c + "\r\n";
  QTest::newRow("empty middle line") << QByteArray("X\n\nY") << c + "\n\nY" << c + "\r\n\r\nY\r\n";
  QTest::newRow("two trailing line breaks") << QByteArray("X\n\n") << c + "\n\n" << c + "\r\n\r\n";
  QTest::newRow("empty box") << QByteArray("") << c << c + "\r\n";
  QTest::newRow("empty first line") << QByteArray("\nY") << c + "\nY" << c + "\r\nY\r\n";
}

void TestBatchFile::bytesForEachBoxShape() {
  QFETCH(QByteArray, boxText);
  QFETCH(QByteArray, boxAfter);
  QFETCH(QByteArray, fileBytes);
  WorkingDirectory dir;
  StringLines lines = StringLines::FromText(boxText.toStdString());
  RecordingStarter starter;

  RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce", starter.starter());

  QCOMPARE(QByteArray::fromStdString(ReadBytes(dir.path() / "go.Bat")), fileBytes);
  QCOMPARE(AllLines(lines), AllLines(StringLines::FromText(boxAfter.toStdString())));
  QCOMPARE(starter.started, std::vector<std::string>{"go.Bat"});
}

void TestBatchFile::longerFileIsReplaced() {
  WorkingDirectory dir;
  WriteBytes(dir.path() / "go.Bat", std::string(10000, 'x') + "\x1a");
  StringLines lines{"Ko-Ba!"};
  RecordingStarter starter;
  RunCommand(lines, "C", starter.starter());
  QCOMPARE(ReadBytes(dir.path() / "go.Bat"), std::string("C\r\n"));
}

void TestBatchFile::longLinesAreWrittenWhole() {
  WorkingDirectory dir;
  const std::string command = "Ko-Ba! -v 2 -s -1 -e 0 -d 0 " + std::string(600, 'g') + ".pce";
  const std::string typed(400, 'y');
  StringLines lines{"Ko-Ba!", typed};
  RecordingStarter starter;
  RunCommand(lines, command, starter.starter());
  QCOMPARE(ReadBytes(dir.path() / "go.Bat"), command + "\r\n" + typed + "\r\n");
  QCOMPARE(lines.Line(0), command);
}

void TestBatchFile::cannotCreateFile() {
  // A directory in the file's place refuses creation even to root.
  WorkingDirectory dir;
  fs::create_directory(dir.path() / "go.Bat");
  StringLines lines{"Ko-Ba!", "echo after"};
  RecordingStarter starter;
  try {
    RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce", starter.starter());
    QFAIL("saving into a directory succeeded");
  } catch (const EFCreateError& error) {
    QCOMPARE(std::string(error.what()), std::string("Cannot create file go.Bat"));
  }
  QVERIFY(starter.started.empty());
  QCOMPARE(lines.Line(0), std::string("Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce"));
  QCOMPARE(lines.Line(1), std::string("echo after"));
}

void TestBatchFile::writeFailsWhenTheDiskIsFull() {
  // A file-size limit binds root too; with SIGXFSZ ignored the write fails with EFBIG.
  WorkingDirectory dir;
  WriteBytes(dir.path() / "go.Bat", "old contents that must go\r\n");
  StringLines lines{"Ko-Ba!"};
  RecordingStarter starter;
  std::string message;
  {
    const FileSizeLimit limit(8);
    QVERIFY(limit.armed());
    try {
      RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce", starter.starter());
    } catch (const EWriteError& error) {
      message = error.what();
    }
  }

  QCOMPARE(message, std::string("Stream write error"));
  QVERIFY(starter.started.empty());
  // The old file stays whole, and the new one that could not be written is gone.
  QCOMPARE(ReadBytes(dir.path() / "go.Bat"), std::string("old contents that must go\r\n"));
  QCOMPARE(FileNames(dir.path()), std::vector<std::string>{"go.Bat"});
  QCOMPARE(lines.Line(0), std::string("Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce"));
}

// Under a umask that takes every write bit, the program's own go.Bat keeps its owner's, so that
// the next Run replaces it instead of refusing it as a read-only file.
void TestBatchFile::ownBatchFileStaysWritableUnderAnyUmask() {
  WorkingDirectory dir;
  const mode_t saved = ::umask(0222);
  StringLines lines{"Ko-Ba!"};
  RecordingStarter starter;
  std::string failure;
  try {
    RunCommand(lines, "Ko-Ba! first", starter.starter());
    RunCommand(lines, "Ko-Ba! second", starter.starter());
  } catch (const std::exception& error) {
    failure = error.what();
  }
  ::umask(saved);

  QCOMPARE(failure, std::string());
  QCOMPARE(starter.started.size(), std::size_t(2));
  QCOMPARE(ReadBytes(dir.path() / "go.Bat"), std::string("Ko-Ba! second\r\n"));
  QVERIFY((fs::status(dir.path() / "go.Bat").permissions() & fs::perms::owner_write) !=
          fs::perms::none);
}

QTEST_APPLESS_MAIN(TestBatchFile)
#include "tst_batch_file.moc"
