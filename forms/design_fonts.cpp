#include "forms/design_fonts.h"

#include <QWidget>

#include <cmath>

namespace kobalnch {

namespace {

constexpr double kDesignPixelsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

// A font still sized in points gets its pixel height; one already in pixels (inherited from a
// form that has been converted) stays as it is.
void ConvertFont(QWidget& widget) {
  QFont font = widget.font();
  if (font.pointSizeF() <= 0) return;
  font.setPixelSize(DesignPixelHeight(font.pointSizeF()));
  widget.setFont(font);
}

}  // namespace

int DesignPixelHeight(double pointSize) {
  return static_cast<int>(std::lround(pointSize * kDesignPixelsPerInch / kPointsPerInch));
}

void UseDesignPixelFonts(QWidget& form) {
  ConvertFont(form);  // first, so that children inheriting its size get pixels with it
  for (QWidget* child : form.findChildren<QWidget*>()) {
    if (child->testAttribute(Qt::WA_SetFont)) ConvertFont(*child);
  }
}

}  // namespace kobalnch
