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

// The same net as every handler's: one rule for what is caught and how it is reported.
bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunHandler([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace kobalnch
