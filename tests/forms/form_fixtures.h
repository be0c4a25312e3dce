// Fixtures for the tests of the forms: the program's own application object, both forms as the
// program body makes them, and a hand for modal boxes.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "app/app_test_main.h"
#include "app/application.h"
#include "forms/kofront.h"
#include "forms/unit2.h"

namespace kobalnch::test {

// The main window and the About box, made and linked as the program body does, the main window
// shown and active.
class ShownForms {
 public:
  ShownForms() {
    form.SetAboutBox(aboutBox);
    form.show();
    QApplication::setActiveWindow(&form);
    ok_ = QTest::qWaitForWindowActive(&form);
  }
  bool ready() const { return ok_; }

  TForm1 form;
  TAboutBox aboutBox;

 private:
  bool ok_ = false;
};

// Runs `act` on the modal window as soon as one shows (the call that opens it returns only when
// it closes, so this is armed before). `act` must close the window and must not use QTest's
// checks (they cannot end the test from here): it records, the test checks afterwards. After ten
// seconds without a modal window it gives up and closes any that came late, so no test hangs.
inline void WhenModalShows(std::function<void(QWidget& modal)> act) {
  auto* timer = new QTimer(qApp);
  const QDeadlineTimer deadline(10000);
  QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), deadline] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool shown = modal != nullptr && modal->isVisible();
    if (!shown && !deadline.hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    if (shown) act(*modal);
  });
  timer->start(10);
}

// A click by the window system's road (through the window, so modality applies), at `point` of
// `widget`.
inline void ClickThroughWindow(QWidget& widget, QPoint point = {}) {
  if (point.isNull()) point = widget.rect().center();
  QWindow* window = widget.window()->windowHandle();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                    window->mapFromGlobal(widget.mapToGlobal(point)));
}

}  // namespace kobalnch::test
