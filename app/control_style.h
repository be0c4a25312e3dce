// The toolkit's style with what the form definitions' check boxes and radio buttons rely on: a
// check box's or radio button's caption starts 4 pixels right of its box (the toolkit's own style
// leaves 6, and the captions laid out for 4 would be cut off); their boxes on the forms' light
// faces drawn light, with a black mark, also under a dark palette (whose dark box and grey mark
// would make checked and unchecked hard to tell apart there); and a single click on a list's line
// selects it, whatever the desktop's setting, since a double click on a game runs it. The menu
// bar's extension arrow is read only when first drawn (deferred_style_icon.h), and Fusion's group
// box frame is read without the toolkit's picture formats (group_box_frame.h).
#pragma once

#include <QProxyStyle>

#include "app/group_box_frame.h"

namespace kobalnch {

class ControlStyle : public QProxyStyle {
 public:
  static constexpr int kCaptionSpacing = 4;

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

 private:
  mutable GroupBoxFrame groupBoxFrame_;
};

}  // namespace kobalnch
