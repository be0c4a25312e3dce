#include "app/error_report.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include "app/application_title.h"

namespace kobalnch {

QString ErrorReportText(const std::exception& error) {
  return QString::fromUtf8(error.what()) + QLatin1Char('.');
}

void ShowErrorReport(const std::exception& error) {
  const QString title =
      ApplicationTitle(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
  // Owned by the window the user was working in, so that the window system keeps it in front.
  QMessageBox box(QMessageBox::Critical, title, ErrorReportText(error), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // a file name in the message is shown as it is
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace kobalnch
