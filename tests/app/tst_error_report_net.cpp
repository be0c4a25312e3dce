// The error report as the last resort: a failure that an event handler lets out into the
// toolkit is caught where the application delivers events, shown, and the program goes on.
// (Every handler of the program reports its own failures; this is for any that does not.)
#include <QKeyEvent>
#include <QTest>

#include "platform/errors.h"
#include "report_fixtures.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// A widget whose own key handler fails, as an overridden event handler may.
class FailingKeys : public QWidget {
 protected:
  void keyPressEvent(QKeyEvent*) override { throw EInOutError(5, "File access denied"); }
};

}  // namespace

class TestErrorReportNet : public QObject {
  Q_OBJECT

 private slots:
  void failureLeavingAClickHandler();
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

void TestErrorReportNet::failureLeavingAnOverriddenEventHandler() {
  FailingKeys widget;
  widget.setFocusPolicy(Qt::StrongFocus);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  QApplication::setActiveWindow(&widget);
  widget.setFocus();
  SeenReport seen;
  WhenReportShows(seen, nullptr);
  QTest::keyClick(widget.windowHandle(), Qt::Key_Enter);
  QVERIFY(seen.shown);
  QCOMPARE(seen.text, QStringLiteral("File access denied."));
  QVERIFY(widget.isVisible());
}

KOBALNCH_APP_TEST_MAIN(TestErrorReportNet)
#include "tst_error_report_net.moc"
