// The application's error report: a failure inside an event handler shows a critical message
// box with the error's message and a full stop, the application title as its caption and one
// OK button; the other windows take no input meanwhile, and afterwards the program goes on.
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

#include "app/application.h"
#include "app/error_report.h"
#include "platform/error_report.h"
#include "platform/errors.h"

using namespace kobalnch;

namespace {

// What the report showed, and whether the window behind it took a click meanwhile.
struct SeenReport {
  bool shown = false;
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons standardButtons;
  qsizetype buttonCount = 0;
  Qt::TextFormat textFormat = Qt::AutoText;
  Qt::WindowModality modality = Qt::NonModal;
  bool windowBehindTookAClick = false;
};

// A window with a button that fails and one that counts its clicks.
class Window : public QWidget {
 public:
  Window() : failing(new QPushButton("Fail", this)), counting(new QPushButton("Count", this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(failing);
    layout->addWidget(counting);
    connect(counting, &QPushButton::clicked, [this] { ++counted; });
  }
  QPushButton* failing;
  QPushButton* counting;
  int counted = 0;
};

// A widget whose own key handler fails, as an overridden event handler may.
class FailingKeys : public QWidget {
 protected:
  void keyPressEvent(QKeyEvent*) override { throw EInOutError(5, "File access denied"); }
};

void ClickThroughWindow(QWidget& widget) {
  QWindow* window = widget.window()->windowHandle();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                    window->mapFromGlobal(widget.mapToGlobal(widget.rect().center())));
}

// Arms a look at the report that the next failure shows: records it, tries a click on `behind`
// (which must not arrive), then presses OK.
void WhenReportShows(SeenReport& seen, Window* behind) {
  auto* timer = new QTimer(qApp);
  const QDeadlineTimer deadline(10000);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, &seen, behind] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr && !deadline.hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    if (box == nullptr) return;
    seen.shown = box->isVisible();
    seen.text = box->text();
    seen.title = box->windowTitle();
    seen.icon = box->icon();
    seen.standardButtons = box->standardButtons();
    seen.buttonCount = box->buttons().size();
    seen.textFormat = box->textFormat();
    seen.modality = box->windowModality();
    if (behind != nullptr) {
      const int before = behind->counted;
      ClickThroughWindow(*behind->counting);
      seen.windowBehindTookAClick = behind->counted != before;
    }
    box->button(QMessageBox::Ok)->click();
  });
  timer->start(10);
}

}  // namespace

class TestErrorReport : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void failureOfAClickHandler();
  void failureReportedByAHandler();
  void failureOfAnOverriddenEventHandler();
  void textIsShownAsItIs();
  void textAlwaysGetsAFullStop_data();
  void textAlwaysGetsAFullStop();

 private:
  std::unique_ptr<Window> window_;
};

void TestErrorReport::init() {
  window_ = std::make_unique<Window>();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TestErrorReport::cleanup() { window_.reset(); }

// The launcher's own failure, raised by a handler bound to a real button's click.
void TestErrorReport::failureOfAClickHandler() {
  connect(window_->failing, &QPushButton::clicked, [] { throw EFCreateError("go.Bat"); });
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

// The road of the forms' handlers: the failure ends the handler, what it did before stays done.
void TestErrorReport::failureReportedByAHandler() {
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
  QCOMPARE(seen.title, QStringLiteral("tst_error_report"));
  QVERIFY(!seen.windowBehindTookAClick);
  QVERIFY(before);
  QVERIFY(!after);
}

void TestErrorReport::failureOfAnOverriddenEventHandler() {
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

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  TestErrorReport test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_error_report.moc"
