// The error report as the last resort: a failure that an event handler lets out into the
// toolkit is caught where the application delivers events, shown, and the program goes on.
// (Every handler of the program reports its own failures; this is for any that does not.)
#include <QKeyEvent>
#include <QTest>

#include "platform/errors/error_classes.h"
#include "report_fixtures.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// A widget whose own key handler fails, as an overridden event handler may; with an error of
// the program's, or with something that is no standard exception at all.
class FailingKeys : public QWidget {
 public:
  explicit FailingKeys(bool standard) : standard_(standard) {}

 protected:
  void keyPressEvent(QKeyEvent*) override {
    if (standard_) throw EInOutError(5, "File access denied");
    throw 42;
  }

 private:
  bool standard_;
};

}  // namespace

class TestErrorReportNet : public QObject {
  Q_OBJECT

 private slots:
  void failureLeavingAClickHandler();
  void failureLeavingAnOverriddenEventHandler_data();
  void failureLeavingAnOverriddenEventHandler();
};

void TestErrorReportNet::failureLeavingAClickHandler() {
  ReportTestWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  connect(window.failing, &QPushButton::clicked, [] { throw EFCreateError("go.Bat"); });
  SeenReport seen;
  WhenReportShows(seen, &window);
  ClickThroughWindow(*window.failing);

  QVERIFY(seen.shown);
  QCOMPARE(seen.text, QStringLiteral("Cannot create file go.Bat."));
  QCOMPARE(seen.title, QStringLiteral("tst_error_report_net"));
  QCOMPARE(seen.icon, QMessageBox::Critical);
  QCOMPARE(seen.buttonCount, 1);
  QVERIFY(!seen.windowBehindTookAClick);
  ClickThroughWindow(*window.counting);
  QCOMPARE(window.counted, 1);
}

// The net where events are delivered catches what every handler's net catches.
void TestErrorReportNet::failureLeavingAnOverriddenEventHandler_data() {
  QTest::addColumn<bool>("standard");
  QTest::addColumn<QString>("text");
  QTest::newRow("error of the program") << true << QStringLiteral("File access denied.");
  QTest::newRow("no standard exception") << false << QStringLiteral("Unknown error.");
}

void TestErrorReportNet::failureLeavingAnOverriddenEventHandler() {
  QFETCH(bool, standard);
  QFETCH(QString, text);
  FailingKeys widget(standard);
  widget.setFocusPolicy(Qt::StrongFocus);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  QApplication::setActiveWindow(&widget);
  widget.setFocus();
  SeenReport seen;
  WhenReportShows(seen, nullptr);
  QTest::keyClick(widget.windowHandle(), Qt::Key_Enter);
  QVERIFY(seen.shown);
  QCOMPARE(seen.text, text);
  QVERIFY(widget.isVisible());
}

KOBALNCH_APP_TEST_MAIN(TestErrorReportNet)
#include "tst_error_report_net.moc"
