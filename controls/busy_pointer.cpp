#include "controls/busy_pointer.h"

namespace kobalnch {

BusyPointer::BusyPointer(QWidget& area) : QObject(&area), area_(area) {
  delay_.setSingleShot(true);
  delay_.setInterval(kDelay);
  connect(&delay_, &QTimer::timeout, this, [this] { area_.setCursor(Qt::BusyCursor); });
}

void BusyPointer::start() {
  if (!delay_.isActive()) delay_.start();
}

void BusyPointer::stop() {
  delay_.stop();
  area_.unsetCursor();
}

}  // namespace kobalnch
