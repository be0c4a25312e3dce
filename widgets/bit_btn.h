// A push button with a glyph, laid out as the form definitions place it: the glyph left of
// the caption, `glyphMargin` pixels from the left edge (-1: glyph and caption centred together)
// and `spacing` pixels before the caption (-1: the caption centred in the room right of the
// glyph). The glyph is drawn at its own size. Enter (Return or the keypad's) presses the button
// that has the focus, in any window, as Space does.
#pragma once

#include <QPushButton>

namespace kobalnch {

class TBitBtn : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(int glyphMargin READ glyphMargin WRITE setGlyphMargin)
  Q_PROPERTY(int spacing READ spacing WRITE setSpacing)

 public:
  explicit TBitBtn(QWidget* parent = nullptr);

  int glyphMargin() const { return glyphMargin_; }
  void setGlyphMargin(int margin);
  int spacing() const { return spacing_; }
  void setSpacing(int spacing);

  // Where the glyph and the caption go, in the button's coordinates (before the one-pixel shift
  // of a pressed button).
  QRect glyphRect() const;
  QRect captionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Layout {
    QRect glyph;
    QRect caption;
  };
  Layout layout() const;

  int glyphMargin_ = -1;
  int spacing_ = 4;
};

}  // namespace kobalnch
