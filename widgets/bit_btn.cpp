#include "widgets/bit_btn.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kobalnch {

namespace {

// Large enough for any glyph: QIcon::actualSize never scales up, so this yields the own size.
constexpr QSize kAnyGlyph(1024, 1024);

}  // namespace

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {}

void TBitBtn::setGlyphMargin(int margin) {
  glyphMargin_ = margin;
  update();
}

void TBitBtn::setSpacing(int spacing) {
  spacing_ = spacing;
  update();
}

QRect TBitBtn::glyphRect() const { return layout().glyph; }

QRect TBitBtn::captionRect() const { return layout().caption; }

void TBitBtn::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's Enter comes with the keypad modifier; any other modifier makes another key.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
    event->accept();
    // Held down, Enter presses once: a repeat must not start the emulator again and again.
    if (!event->isAutoRepeat()) click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TBitBtn::Layout TBitBtn::layout() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  const QSize glyph = icon().isNull() ? QSize(0, 0) : icon().actualSize(kAnyGlyph);
  const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());

  // Spacing means nothing when either part is missing.
  int spacing = (glyph.width() == 0 || caption.width() == 0) ? 0 : spacing_;
  int margin = glyphMargin_;
  if (margin == -1) {
    if (spacing == -1) {
      margin = (area.width() - glyph.width() - caption.width()) / 3;
      spacing = margin;
    } else {
      margin = (area.width() - (glyph.width() + spacing + caption.width()) + 1) / 2;
    }
  } else if (spacing == -1) {
    spacing = (area.width() - (margin + glyph.width()) - caption.width()) / 2;
  }

  const int glyphLeft = area.left() + margin;
  const int captionLeft = glyphLeft + glyph.width() + spacing;
  return {
      QRect(QPoint(glyphLeft, area.top() + (area.height() - glyph.height() + 1) / 2), glyph),
      QRect(QPoint(captionLeft, area.top() + (area.height() - caption.height() + 1) / 2), caption)};
}

void TBitBtn::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  Layout parts = layout();
  if (isDown()) {  // a pressed button shows its face one pixel down and to the right
    parts.glyph.translate(1, 1);
    parts.caption.translate(1, 1);
  }
  if (!icon().isNull()) {
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    painter.drawPixmap(parts.glyph.topLeft(),
                       icon().pixmap(parts.glyph.size(), devicePixelRatio(), mode));
  }
  painter.drawItemText(parts.caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                       palette(), isEnabled(), text(), QPalette::ButtonText);
}

}  // namespace kobalnch
