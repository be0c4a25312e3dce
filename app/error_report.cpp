#include "app/error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>

#include <deque>

#include "app/application_title.h"
#include "platform_qt/text/qt_file_names.h"

namespace kobalnch {

namespace {

// The reports not shown yet, behind the one on screen; touched on the GUI thread only.
struct WaitingReports {
  std::deque<QString> texts;
  bool oneOnScreen = false;
};

WaitingReports& Waiting() {
  static WaitingReports waiting;
  return waiting;
}

void ShowOneReport(const QString& text) {
  const QString title = ApplicationTitle(FileNameBytes(QCoreApplication::applicationFilePath()));
  // Owned by the window the user was working in, so that the window system keeps it in front.
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // a file name in the message is shown as it is
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace

QString ErrorReportText(const std::exception& error) {
  return QString::fromUtf8(error.what()) + QLatin1Char('.');
}

void ShowErrorReport(const std::exception& error) {
  WaitingReports& waiting = Waiting();
  waiting.texts.push_back(ErrorReportText(error));
  // A report that comes while one is open (from the box's own event loop) waits behind it.
  if (waiting.oneOnScreen) return;
  waiting.oneOnScreen = true;
  const auto done = qScopeGuard([&waiting] { waiting.oneOnScreen = false; });
  while (!waiting.texts.empty()) {
    const QString text = waiting.texts.front();
    waiting.texts.pop_front();
    ShowOneReport(text);
  }
}

}  // namespace kobalnch
