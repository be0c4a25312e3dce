// The toolkit's style with the one measure of the class library's controls that the form
// definitions rely on: a check box's or radio button's caption starts 4 pixels right of its box
// (the toolkit's own style leaves 6, and the captions laid out for 4 would be cut off).
#pragma once

#include <QProxyStyle>

namespace kobalnch {

class ControlStyle : public QProxyStyle {
 public:
  static constexpr int kCaptionSpacing = 4;

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace kobalnch
