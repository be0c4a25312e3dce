// The frame of a group box as the toolkit's Fusion style draws it, from the same picture, read by
// the toolkit's own PNG reader alone. Fusion reads the picture as any picture file, and the
// toolkit's reader then loads every picture format it has (each is asked whether it reads PNG
// before its own reader is) into the program, at the start, for the window's first drawing.
#pragma once

#include <QPixmap>
#include <QStyle>

class QPainter;
class QStyleOption;
class QWidget;

namespace kobalnch {

class GroupBoxFrame {
 public:
  // Whether `style` is Fusion itself, the style whose frame this draws.
  static bool DrawsFor(const QStyle& style);

  // Draws the frame of the group box `option` describes, as `style` (Fusion) would.
  void Draw(const QStyle& style, const QStyleOption& option, QPainter& painter,
            const QWidget* widget);

 private:
  QPixmap picture_;
};

}  // namespace kobalnch
