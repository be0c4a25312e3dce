// The application object: the toolkit's application with the program's icon, the controls'
// measures, the stand-ins for missing font faces, and the error report, both for the handlers
// that report their failures and for any failure that still reaches the event loop.
#pragma once

#include <QApplication>

#include "platform/errors/handler_failure.h"

namespace kobalnch {

class TApplication : public QApplication {
  Q_OBJECT

 public:
  // Installs the error report; the destructor puts back the one before.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Delivers one event; a failure of its handler is shown by the error report, and the program
  // goes on with the next event.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  ErrorReport previousReport_;
};

}  // namespace kobalnch
