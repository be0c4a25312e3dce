/*
 * Measures each caption of a form against the room its control leaves for it, and steps the font
 * down where the ink is wider. Controls without a caption yield an empty string and are passed
 * over. Sizes are read as they stand, so the geometry must be final before FitCaptions runs.
 */
#include "widgets/caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "widgets/bit_btn.h"

namespace kobalnch {

namespace {

// The smallest size a caption is made; below it a caption stays as it is, cut.
constexpr int kSmallestPixelSize = 6;

QString CaptionOf(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    return label->pixmap().isNull() ? label->text() : QString();
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(&control)) return group->title();
  return {};
}

}  // namespace

int CaptionRoom(const QWidget& control) {
  const bool radio = qobject_cast<const QRadioButton*>(&control) != nullptr;
  if (radio || qobject_cast<const QCheckBox*>(&control) != nullptr) {
    QStyleOptionButton option;
    option.initFrom(&control);
    const QStyle::SubElement contents =
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
    return control.style()->subElementRect(contents, &option, &control).width();
  }
  if (const auto* bitButton = qobject_cast<const TBitBtn*>(&control)) {
    return control.width() - bitButton->captionRect().left();
  }
  return control.width();
}

int CaptionInkWidth(const QFont& font, const QString& caption) {
  const QRect ink = QFontMetrics(font).tightBoundingRect(caption);
  // QRect::right() is the last pixel inside, hence the 1: ink over pixels 2 to 9 gives 10, the gap
  // before it included.
  return ink.isEmpty() ? 0 : ink.right() + 1;
}

void FitCaptions(QWidget& form) {
  for (QWidget* control : form.findChildren<QWidget*>()) {
    const QString caption = CaptionOf(*control);
    if (caption.isEmpty()) continue;
    const int room = CaptionRoom(*control);
    QFont font = control->font();
    // A font sized in points reports a pixel size of -1 and is left alone.
    if (CaptionInkWidth(font, caption) <= room || font.pixelSize() <= 0) continue;
    // A 13-pixel font tries 12, 11 and so on, and ends at 6 even if the caption is still too wide.
    while (font.pixelSize() > kSmallestPixelSize && CaptionInkWidth(font, caption) > room) {
      font.setPixelSize(font.pixelSize() - 1);
    }
    control->setFont(font);
  }
}

}  // namespace kobalnch
