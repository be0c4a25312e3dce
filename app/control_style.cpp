#include "app/control_style.h"

namespace kobalnch {

int ControlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) {
    return kCaptionSpacing;
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace kobalnch
