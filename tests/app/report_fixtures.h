// Fixtures for the tests of the error report: a window with a failing and a counting button, and
// a look at the report while it is shown.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_test_main.h"
#include "app/application.h"

namespace kobalnch::test {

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
class ReportTestWindow : public QWidget {
 public:
  ReportTestWindow()
      : failing(new QPushButton("Fail", this)), counting(new QPushButton("Count", this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(failing);
    layout->addWidget(counting);
    connect(counting, &QPushButton::clicked, [this] { ++counted; });
  }
  QPushButton* failing;
  QPushButton* counting;
  int counted = 0;
};

// A click by the window system's road (through the window, so modality applies).
inline void ClickThroughWindow(QWidget& widget) {
  QWindow* window = widget.window()->windowHandle();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                    window->mapFromGlobal(widget.mapToGlobal(widget.rect().center())));
}

// Arms a look at the report that the next failure shows: records it, tries a click on `behind`
// (when given; it must not arrive), then presses OK. Gives up after ten seconds.
inline void WhenReportShows(SeenReport& seen, ReportTestWindow* behind) {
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

}  // namespace kobalnch::test
