#include "app/control_style.h"

#include <QStyleOptionButton>

#include "app/deferred_style_icon.h"

namespace kobalnch {

namespace {

// The box's colours as under a light palette, where the face the box is drawn on is light and
// the palette's own box is dark: a white box and a black mark (grey when disabled).
QPalette LightBoxOnLightFace(QPalette palette) {
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (palette.color(group, QPalette::Window).lightnessF() < 0.5) continue;
    if (palette.color(group, QPalette::Base).lightnessF() >= 0.5) continue;
    palette.setColor(group, QPalette::Base, Qt::white);
    palette.setColor(group, QPalette::Text,
                     group == QPalette::Disabled ? QColor(120, 120, 120) : QColor(Qt::black));
  }
  return palette;
}

}  // namespace

int ControlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) {
    return kCaptionSpacing;
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (button != nullptr &&
      (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton)) {
    QStyleOptionButton box(*button);
    box.palette = LightBoxOnLightFace(box.palette);
    QProxyStyle::drawPrimitive(element, &box, painter, widget);
    return;
  }
  if (element == PE_FrameGroupBox && GroupBoxFrame::DrawsFor(*baseStyle())) {
    groupBoxFrame_.Draw(*baseStyle(), *option, *painter, widget);
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int ControlStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
  if (hint == SH_ItemView_ActivateItemOnSingleClick) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon ControlStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                 const QWidget* widget) const {
  if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton) {
    return QIcon(new DeferredStyleIcon(baseStyle(), which));
  }
  return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace kobalnch
