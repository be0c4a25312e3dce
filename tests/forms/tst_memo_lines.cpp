// The Command box's lines as the launcher sees them, for the shapes a user can give the box:
// counting, reading, replacing the first line in the box itself, adding, and the batch file that
// the real launcher writes from them.
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include "launch/batch_file.h"
#include "launch/run_command.h"
#include "platform/errors/error_classes.h"
#include "test_support.h"
#include "widgets/memo_lines.h"

using namespace kobalnch;
using namespace kobalnch::test;

class TestMemoLines : public QObject {
  Q_OBJECT

 private slots:
  void shapes_data();
  void shapes();
  void pastedLineBreaksOfEveryKind();
  void addGoesAfterTheLastLine_data();
  void addGoesAfterTheLastLine();
  void linesOutsideTheBoxAreRefused();
  void textOutsideAsciiKeepsItsBytes();
  void shiftEnterLinesAreLines_data();
  void shiftEnterLinesAreLines();
  void commandTheBoxCannotHoldIsRefused_data();
  void commandTheBoxCannotHoldIsRefused();
};

void TestMemoLines::shapes_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("afterRun");      // the box after RunCommand with the command "C"
  QTest::addColumn<QByteArray>("batchFile");  // go.Bat afterwards
  QTest::newRow("one line") << "Ko-Ba!" << QStringList{"Ko-Ba!"} << "C" << QByteArray("C\r\n");
  QTest::newRow("two lines") << "X\nY" << QStringList{"X", "Y"} << "C\nY"
                             << QByteArray("C\r\nY\r\n");
  QTest::newRow("trailing line break") << "X\n" << QStringList{"X"} << "C\n" << QByteArray("C\r\n");
  QTest::newRow("empty middle line")
      << "X\n\nY" << QStringList{"X", "", "Y"} << "C\n\nY" << QByteArray("C\r\n\r\nY\r\n");
  QTest::newRow("two line breaks at the end") << "X\n\n"
                                              << QStringList{"X", ""} << "C\n\n"
                                              << QByteArray("C\r\n\r\n");
  QTest::newRow("only a line break") << "\n" << QStringList{""} << "C\n" << QByteArray("C\r\n");
  QTest::newRow("empty box") << "" << QStringList{} << "C" << QByteArray("C\r\n");
}

void TestMemoLines::shapes() {
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  QFETCH(QString, afterRun);
  QFETCH(QByteArray, batchFile);
  QPlainTextEdit box;
  box.setPlainText(text);
  MemoLines memoLines(box);

  QCOMPARE(memoLines.Count(), lines.size());
  for (int i = 0; i < lines.size(); ++i) {
    QCOMPARE(QString::fromStdString(memoLines.Line(i)), lines[i]);
  }

  WorkingDirectory directory;
  std::string started;
  RunCommand(memoLines, "C", [&](const BatchFile& file) { started = file.path; });
  QCOMPARE(box.toPlainText(), afterRun);  // the box itself shows the command
  QCOMPARE(QByteArray::fromStdString(ReadBytes(directory.path() / kBatchFileName)), batchFile);
  QCOMPARE(started, std::string(kBatchFileName));
}

// Text pasted from elsewhere may end its lines in CR LF or CR alone; the box makes lines of them,
// so no CR reaches the batch file inside a line.
void TestMemoLines::pastedLineBreaksOfEveryKind() {
  QPlainTextEdit box;
  box.insertPlainText(QStringLiteral("X\r\nY\rZ\n"));
  MemoLines memoLines(box);
  QCOMPARE(memoLines.Count(), 3);
  QCOMPARE(memoLines.Line(0), std::string("X"));
  QCOMPARE(memoLines.Line(1), std::string("Y"));
  QCOMPARE(memoLines.Line(2), std::string("Z"));
  QCOMPARE(BatchFileBytes(memoLines), std::string("X\r\nY\r\nZ\r\n"));
}

void TestMemoLines::addGoesAfterTheLastLine_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("after");
  QTest::newRow("empty box") << ""
                             << "A";
  QTest::newRow("one line") << "X"
                            << "X\nA";
  QTest::newRow("trailing line break") << "X\n"
                                       << "X\nA";
  QTest::newRow("empty last line counted") << "X\n\n"
                                           << "X\n\nA";
}

void TestMemoLines::addGoesAfterTheLastLine() {
  QFETCH(QString, text);
  QFETCH(QString, after);
  QPlainTextEdit box;
  box.setPlainText(text);
  MemoLines memoLines(box);
  const int before = memoLines.Count();
  memoLines.Add("A");
  QCOMPARE(box.toPlainText(), after);
  QCOMPARE(memoLines.Count(), before + 1);
  QCOMPARE(memoLines.Line(before), std::string("A"));
}

void TestMemoLines::linesOutsideTheBoxAreRefused() {
  QPlainTextEdit box;
  box.setPlainText(QStringLiteral("X\n"));
  MemoLines memoLines(box);
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, memoLines.Line(1));
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, memoLines.Line(-1));
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, memoLines.SetLine(1, "C"));
  QCOMPARE(box.toPlainText(), QStringLiteral("X\n"));
}

void TestMemoLines::textOutsideAsciiKeepsItsBytes() {
  QPlainTextEdit box;
  box.setPlainText(QStringLiteral("Ko-Ba! \u00e9t\u00e9.pce"));
  MemoLines memoLines(box);
  QCOMPARE(memoLines.Line(0), std::string("Ko-Ba! \xc3\xa9t\xc3\xa9.pce"));
  memoLines.SetLine(0, "Ko-Ba! \xce\xa9.pce");
  QCOMPARE(box.toPlainText(), QStringLiteral("Ko-Ba! \u03a9.pce"));
}

// A line ended with Shift+Enter stays inside its paragraph (U+2028) but shows as a line of its
// own: it is a line of the batch file too, and replacing line 0 keeps it.
void TestMemoLines::shiftEnterLinesAreLines_data() {
  QTest::addColumn<QString>("typed");         // "|" for Shift+Enter, "\n" for Enter
  QTest::addColumn<QByteArray>("batchFile");  // after a Run of the command "C"
  QTest::newRow("two lines by Shift+Enter") << "X|Y" << QByteArray("C\r\nY\r\n");
  QTest::newRow("Shift+Enter then Enter") << "X|Y\nZ" << QByteArray("C\r\nY\r\nZ\r\n");
  QTest::newRow("Shift+Enter at the end") << "X|" << QByteArray("C\r\n");
  QTest::newRow("empty line by Shift+Enter") << "X||Y" << QByteArray("C\r\n\r\nY\r\n");
  QTest::newRow("Shift+Enter first") << "|Y" << QByteArray("C\r\nY\r\n");
}

void TestMemoLines::shiftEnterLinesAreLines() {
  QFETCH(QString, typed);
  QFETCH(QByteArray, batchFile);
  QPlainTextEdit box;
  box.clear();
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  box.setFocus();
  for (const QChar c : typed) {
    if (c == u'|') {
      QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    } else if (c == u'\n') {
      QTest::keyClick(&box, Qt::Key_Return);
    } else {
      QTest::keyClicks(&box, QString(c));
    }
  }
  // Shift+Enter made a line separator inside the paragraph, not a new paragraph.
  QCOMPARE(box.document()->blockCount(), int(typed.count(u'\n')) + 1);
  QCOMPARE(box.document()->toRawText().count(QChar::LineSeparator), typed.count(u'|'));
  MemoLines memoLines(box);
  WorkingDirectory directory;
  RunCommand(memoLines, "C", [](const BatchFile&) {});
  QCOMPARE(QByteArray::fromStdString(ReadBytes(directory.path() / kBatchFileName)), batchFile);
  QCOMPARE(QByteArray::fromStdString(BatchFileBytes(memoLines)), batchFile);
}

// A command that the box would not keep as line 0 (here one that the composer would never
// make, with a character the box takes as a break) is refused: the box keeps its lines,
// nothing is written and nothing started.
void TestMemoLines::commandTheBoxCannotHoldIsRefused_data() {
  QTest::addColumn<QString>("boxText");
  QTest::addColumn<QString>("command");
  const QString hostile =
      QStringLiteral("Ko-Ba! 'a") + QChar(0x2029) + QStringLiteral("touch X #'");
  QTest::newRow("paragraph separator") << "Ko-Ba!\necho after" << hostile;
  QTest::newRow("empty box") << "" << hostile;
  QTest::newRow("line separator") << "Ko-Ba!" << QStringLiteral("Ko-Ba! 'a") + QChar(0x2028) + "b'";
  QTest::newRow("frame mark") << "Ko-Ba!" << QStringLiteral("Ko-Ba! 'a") + QChar(0xFDD0) + "b'";
  QTest::newRow("carriage return") << "Ko-Ba!" << QStringLiteral("Ko-Ba! 'a\rb'");
}

void TestMemoLines::commandTheBoxCannotHoldIsRefused() {
  QFETCH(QString, boxText);
  QFETCH(QString, command);
  QPlainTextEdit box;
  box.setPlainText(boxText);
  MemoLines memoLines(box);
  WorkingDirectory directory;
  bool started = false;
  QVERIFY_THROWS_EXCEPTION(ECommandBoxError, RunCommand(memoLines, command.toStdString(),
                                                        [&](const BatchFile&) { started = true; }));
  QCOMPARE(box.toPlainText(), boxText);
  QVERIFY(!started);
  QVERIFY(FileNames(directory.path()).empty());
}

QTEST_MAIN(TestMemoLines)
#include "tst_memo_lines.moc"
