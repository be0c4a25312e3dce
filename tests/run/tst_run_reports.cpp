// How each launch went, told as the user sees it: the real window runs the real batch file
// through the real /bin/sh, the stub emulator fails or not, and the application's error report
// tells what failed, or nothing for a launch that went well or that the user ended.
#include <QScopeGuard>

#include "run_fixtures.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// The stub's way of ending for the launches started while the object lives.
class StubEnding {
 public:
  StubEnding(const QByteArray& exitCode, const QByteArray& signal, const QByteArray& error) {
    Set("KOBA_STUB_EXIT", exitCode);
    Set("KOBA_STUB_SIGNAL", signal);
    Set("KOBA_STUB_ERROR", error);
  }
  ~StubEnding() {
    for (const char* name : {"KOBA_STUB_EXIT", "KOBA_STUB_SIGNAL", "KOBA_STUB_ERROR"}) {
      qunsetenv(name);
    }
  }
  StubEnding(const StubEnding&) = delete;
  StubEnding& operator=(const StubEnding&) = delete;

 private:
  static void Set(const char* name, const QByteArray& value) {
    if (value.isEmpty()) {
      qunsetenv(name);
    } else {
      qputenv(name, value);
    }
  }
};

}  // namespace

class TestRunReports : public QObject {
  Q_OBJECT

 private slots:
  void noEmulatorIsReportedWhereItWasLookedFor();
  void failedEmulatorIsReported_data();
  void failedEmulatorIsReported();
  void goodOrUserEndedLaunchBringsNoReport_data();
  void goodOrUserEndedLaunchBringsNoReport();
  void launchesAtOnceAreEachWatched();
};

void TestRunReports::noEmulatorIsReportedWhereItWasLookedFor() {
  RunFixture fixture({"game.pce"});
  fs::remove(fixture.root() / "bin" / "Ko-Ba!");
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  ShownReport report;
  AnswerNextReport(report);

  RunFixture::click(*fixture.form().Bitbtn1);

  QCOMPARE(report.text, QString::fromStdString("Ko-Ba! was not found on the search path or in " +
                                               fixture.games().string() + "."));
  QCOMPARE(report.icon, QMessageBox::Critical);
  QCOMPARE(fixture.caption(), std::string("Just A Moment..."));
  QCOMPARE(fixture.memoText(), std::string("Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce"));
  QCOMPARE(fixture.batchFile(), std::string("Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce\r\n"));
}

void TestRunReports::failedEmulatorIsReported_data() {
  QTest::addColumn<QByteArray>("exitCode");
  QTest::addColumn<QByteArray>("signal");
  QTest::addColumn<QByteArray>("error");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::newRow("exit status and message")
      << QByteArray("1") << QByteArray() << QByteArray("bad image format") << QString()
      << "Ko-Ba! ended with exit status 1, after writing:\nbad image format.";
  QTest::newRow("exit status, lines typed below")
      << QByteArray("3") << QByteArray() << QByteArray("no sound device") << "\necho typed"
      << "Ko-Ba! ended with exit status 3, after writing:\nno sound device.";
  QTest::newRow("exit status, nothing written") << QByteArray("2") << QByteArray() << QByteArray()
                                                << QString() << "Ko-Ba! ended with exit status 2.";
  QTest::newRow("killed") << QByteArray() << QByteArray("9") << QByteArray() << QString()
                          << "Ko-Ba! was ended by signal 9 (Killed).";
  // The shell's message about a typed line it cannot run is the user's script's, not the
  // emulator's.
  QTest::newRow("typed line that is no command")
      << QByteArray("4") << QByteArray() << QByteArray() << "\nno-such-command-here"
      << "Ko-Ba! ended with exit status 4.";
}

void TestRunReports::failedEmulatorIsReported() {
  QFETCH(QByteArray, exitCode);
  QFETCH(QByteArray, signal);
  QFETCH(QByteArray, error);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  fixture.form().RunMemo1->setPlainText("Ko-Ba!" + typed);
  QVERIFY(fixture.select("game.pce"));
  const StubEnding ending(exitCode, signal, error);
  ShownReport report;
  AnswerNextReport(report);

  RunFixture::click(*fixture.form().Bitbtn1);

  QVERIFY2(fixture.waitForRuns(), "the emulator was not started");
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
  WaitForRunningLaunches();
  QTRY_VERIFY2(!report.text.isEmpty(), "the failure was not reported");
  QCOMPARE(report.text, shown);
  QCOMPARE(report.icon, QMessageBox::Critical);
}

void TestRunReports::goodOrUserEndedLaunchBringsNoReport_data() {
  QTest::addColumn<QByteArray>("exitCode");
  QTest::addColumn<QByteArray>("signal");
  QTest::newRow("exit status 0") << QByteArray("0") << QByteArray();
  QTest::newRow("interrupt") << QByteArray() << QByteArray("2");
  QTest::newRow("terminate") << QByteArray() << QByteArray("15");
  QTest::newRow("hangup") << QByteArray() << QByteArray("1");
  QTest::newRow("interrupt as the exit status 130") << QByteArray("130") << QByteArray();
}

void TestRunReports::goodOrUserEndedLaunchBringsNoReport() {
  QFETCH(QByteArray, exitCode);
  QFETCH(QByteArray, signal);
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  const StubEnding ending(exitCode, signal, "a warning, not a failure");
  RecordedReports reports;

  RunFixture::click(*fixture.form().Bitbtn1);

  QVERIFY2(fixture.waitForRuns(), "the emulator was not started");
  QCOMPARE(reports.afterLaunches(), QStringList());
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
}

// A game still running while another is launched and fails: each launch is told on its own.
void TestRunReports::launchesAtOnceAreEachWatched() {
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  const fs::path gate = fixture.root() / "gate";
  qputenv("KOBA_STUB_GATE", QByteArray::fromStdString(gate.string()));
  const auto ungated = qScopeGuard([] { qunsetenv("KOBA_STUB_GATE"); });
  RecordedReports reports;
  {
    const StubEnding ending("5", {}, "the first failed");
    RunFixture::click(*fixture.form().Bitbtn1);
    QVERIFY(WaitFor([&] { return fixture.started() == 1; }));
  }
  {
    const StubEnding ending("0", {}, {});
    RunFixture::click(*fixture.form().Bitbtn1);
    QVERIFY(WaitFor([&] { return fixture.started() == 2; }));
  }
  {
    const StubEnding ending("6", {}, "the third failed");
    RunFixture::click(*fixture.form().Bitbtn1);
    QVERIFY(WaitFor([&] { return fixture.started() == 3; }));
  }
  WriteBytes(gate, "");
  QVERIFY(fixture.waitForRuns(3));

  QStringList told = reports.afterLaunches();
  told.sort();
  QCOMPARE(told,
           (QStringList{"Ko-Ba! ended with exit status 5, after writing:\nthe first failed",
                        "Ko-Ba! ended with exit status 6, after writing:\nthe third failed"}));
}

KOBALNCH_APP_TEST_MAIN(TestRunReports)
#include "tst_run_reports.moc"
