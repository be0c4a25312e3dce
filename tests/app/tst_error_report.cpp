// The application's error report, reached as every handler of the program reaches it: a failure
// inside an event handler ends the handler and shows a critical message box with the error's
// message and a full stop, the application title as its caption and one OK button; the other
// windows take no input meanwhile, and afterwards the program goes on.
#include <QTest>

#include <stdexcept>

#include "app/error_report.h"
#include "platform/errors/error_classes.h"
#include "platform/errors/handler_failure.h"
#include "report_fixtures.h"

using namespace kobalnch;
using namespace kobalnch::test;

class TestErrorReport : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void failureOfAClickHandler();
  void whatTheHandlerDidBeforeStaysDone();
  void textIsShownAsItIs();
  void textAlwaysGetsAFullStop_data();
  void textAlwaysGetsAFullStop();

 private:
  std::unique_ptr<ReportTestWindow> window_;
};

void TestErrorReport::init() {
  window_ = std::make_unique<ReportTestWindow>();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TestErrorReport::cleanup() { window_.reset(); }

// The launcher's own failure, raised by a handler bound to a real button's click.
void TestErrorReport::failureOfAClickHandler() {
  connect(window_->failing, &QPushButton::clicked,
          [] { RunHandler([] { throw EFCreateError("go.Bat"); }); });
  SeenReport seen;
  WhenReportShows(seen, window_.get());
  ClickThroughWindow(*window_->failing);

  QVERIFY(seen.shown);
  QCOMPARE(seen.text, QStringLiteral("Cannot create file go.Bat."));
  QCOMPARE(seen.title, QStringLiteral("tst_error_report"));  // from the program file's name
  QCOMPARE(seen.icon, QMessageBox::Critical);
  QCOMPARE(seen.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(seen.buttonCount, 1);
  QCOMPARE(seen.modality, Qt::ApplicationModal);
  QVERIFY(!seen.windowBehindTookAClick);

  // Afterwards the program goes on: the report is gone and the window works.
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QVERIFY(window_->isVisible());
  ClickThroughWindow(*window_->counting);
  QCOMPARE(window_->counted, 1);
}

void TestErrorReport::whatTheHandlerDidBeforeStaysDone() {
  bool before = false, after = false;
  connect(window_->failing, &QPushButton::clicked, [&] {
    RunHandler([&] {
      before = true;
      throw EWriteError();
      after = true;
    });
  });
  SeenReport seen;
  WhenReportShows(seen, window_.get());
  ClickThroughWindow(*window_->failing);
  QVERIFY(seen.shown);
  QCOMPARE(seen.text, QStringLiteral("Stream write error."));
  QVERIFY(before);
  QVERIFY(!after);
}

void TestErrorReport::textIsShownAsItIs() {
  connect(window_->failing, &QPushButton::clicked,
          [] { RunHandler([] { throw EFCreateError("<b>go&amp;.Bat</b>"); }); });
  SeenReport seen;
  WhenReportShows(seen, nullptr);
  ClickThroughWindow(*window_->failing);
  QCOMPARE(seen.text, QStringLiteral("Cannot create file <b>go&amp;.Bat</b>."));
  QCOMPARE(seen.textFormat, Qt::PlainText);
}

void TestErrorReport::textAlwaysGetsAFullStop_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("text");
  QTest::newRow("plain") << "Disk full"
                         << "Disk full.";
  QTest::newRow("already a stop") << "Ends with a stop."
                                  << "Ends with a stop..";
  QTest::newRow("empty") << ""
                         << ".";
  QTest::newRow("UTF-8") << "Cannot create file \u00e9t\u00e9"
                         << "Cannot create file \u00e9t\u00e9.";
}

void TestErrorReport::textAlwaysGetsAFullStop() {
  QFETCH(QString, message);
  QFETCH(QString, text);
  QCOMPARE(ErrorReportText(std::runtime_error(message.toStdString())), text);
}

KOBALNCH_APP_TEST_MAIN(TestErrorReport)
#include "tst_error_report.moc"
