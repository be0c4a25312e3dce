// How each launch went, told as the user sees it: the real window runs the real batch file
// through the real /bin/sh, the stub emulator fails or not, and the application's error report
// tells what failed, or nothing for a launch that went well or that the user ended.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTimer>

#include "platform_qt/threads/thread_mailbox.h"
#include "run_fixtures.h"
#include "widgets/launch_reports.h"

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
  void reportsThatComeTogetherShowOneBoxAtATime();
  void afterTheWindowHasClosedAFailureGoesToStandardError();
  void whatComesWhileAReportIsOpenArrivesMeanwhile();
};

void TestRunReports::noEmulatorIsReportedWhereItWasLookedFor() {
  RunFixture fixture({"game.pce"});
  fs::remove(fixture.root() / "bin" / "Ko-Ba!");
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  ShownReport report;
  AnswerNextReport(report);

  QVERIFY(fixture.run());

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

  QVERIFY(fixture.run());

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

  QVERIFY(fixture.run());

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
    QVERIFY(fixture.run());
    QVERIFY(WaitFor([&] { return fixture.started() == 1; }));
  }
  {
    const StubEnding ending("0", {}, {});
    QVERIFY(fixture.run());
    QVERIFY(WaitFor([&] { return fixture.started() == 2; }));
  }
  {
    const StubEnding ending("6", {}, "the third failed");
    QVERIFY(fixture.run());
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

// Twenty failing Runs in a row, their reports coming while the first is still on screen: one
// box at a time, and every report is shown in its turn.
void TestRunReports::reportsThatComeTogetherShowOneBoxAtATime() {
  constexpr int kRuns = 20;
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  const StubEnding ending("5", {}, "bad image");
  int clicks = 0;
  int mostOnScreen = 0;
  QStringList shown;
  // The user, from whichever event loop runs (a report's box has its own): presses Run until
  // all twenty have answered and ended, then reads the reports one by one.
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box != nullptr && box->isVisible()) boxes.append(box);
    }
    mostOnScreen = std::max(mostOnScreen, static_cast<int>(boxes.size()));
    if (clicks < kRuns) {
      if (fixture.answers() == clicks) {
        ++clicks;
        fixture.form().Bitbtn1->click();
      }
      return;
    }
    if (fixture.ended() < kRuns || boxes.isEmpty()) return;
    shown.append(boxes.front()->text());
    boxes.front()->button(QMessageBox::Ok)->click();
  });
  user.start(10);

  QVERIFY(QTest::qWaitFor([&] { return shown.size() >= kRuns; }, 60000));
  user.stop();
  QCOMPARE(mostOnScreen, 1);
  QCOMPARE(shown,
           QStringList(kRuns, "Ko-Ba! ended with exit status 5, after writing:\nbad image."));
}

// Once the window has closed, a failure is written to standard error: one that was on its way
// to the window, and one that comes later.
void TestRunReports::afterTheWindowHasClosedAFailureGoesToStandardError() {
  WorkingDirectory dir;
  RecordedReports reports;
  const int savedError = ::dup(STDERR_FILENO);
  const int captured = ::open("stderr", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  QVERIFY(savedError >= 0 && captured >= 0);
  ::dup2(captured, STDERR_FILENO);
  ::close(captured);
  LaunchReport report;
  {
    const LaunchReports window;
    report = window.Report();
    report(ELaunchError("Ko-Ba! ended with exit status 3"));
  }
  report(ELaunchError("Ko-Ba! was ended by signal 6"));
  QCoreApplication::processEvents();
  std::fflush(stderr);
  ::dup2(savedError, STDERR_FILENO);
  ::close(savedError);

  QCOMPARE(ReadBytes(dir.path() / "stderr"),
           std::string("Ko-Ba! ended with exit status 3.\nKo-Ba! was ended by signal 6.\n"));
  QCOMPARE(reports.afterLaunches(), QStringList());
}

// A Run's answer that comes right behind a report, while that report is on screen, arrives
// meanwhile (so the next queued Run starts and the button tells), not once the box is closed.
void TestRunReports::whatComesWhileAReportIsOpenArrivesMeanwhile() {
  ThreadMailbox& mailbox = ThreadMailbox::OfThisThread();
  bool behind = false;
  bool arrivedWhileOpen = false;
  bool closed = false;
  QTimer hand;
  const QDeadlineTimer patience(10000);
  QObject::connect(&hand, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (!behind && !patience.hasExpired()) return;
    arrivedWhileOpen = behind;
    modal->close();
    closed = true;
  });
  hand.start(10);
  mailbox.Post([] { ShowException(ELaunchError("Ko-Ba! ended with exit status 5")); });
  mailbox.Post([&] { behind = true; });

  QVERIFY(QTest::qWaitFor([&] { return closed; }, 20000));
  QVERIFY2(arrivedWhileOpen, "what came behind the report waited until the box was closed");
}

KOBALNCH_APP_TEST_MAIN(TestRunReports)
#include "tst_run_reports.moc"
