#include "app/application.h"

#include <QIcon>

#include "app/control_style.h"
#include "app/error_report.h"
#include "app/font_substitutes.h"
#include "resources/stored_pictures.h"

namespace kobalnch {

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), previousReport_(SetErrorReport(&ShowErrorReport)) {
  setStyle(new ControlStyle);  // the application owns it
  setWindowIcon(StoredIcon(u"mainicon"));
  InstallFontSubstitutes();
}

TApplication::~TApplication() { SetErrorReport(std::move(previousReport_)); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(error);
  }
  return false;
}

}  // namespace kobalnch
