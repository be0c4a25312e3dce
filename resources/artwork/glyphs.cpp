// The program icon and the two button glyphs.
#include <QPainter>

#include "creature.h"
#include "pictures.h"
#include "pixel_grid.h"
#include "quantize.h"

namespace kobalnch::artwork {

QImage MakeMainIcon() {
  // At 32 x 32 and 16 colours a drawn creature turns muddy, so the icon is placed pixel by pixel,
  // after the same design as the mascot that DrawCreature paints.
  const QImage icon =
      ImageFromGrid(32, 32,
                    {
                        "................................", "....o......................o....",
                        "....ooo..................ooo....", "....ohHoo..............oohHo....",
                        "....ohhHHo............ohhHHo....", ".....ohhHHoo........oohhHHo.....",
                        ".....ohhHoooooooooooooohhHo.....", ".....ohoRRRppRRRRRRrrrrroHo.....",
                        ".....ooRppoooRRRRRRooorrroo.....", "......oRoowwwooRRoowwwooro......",
                        "......oRowwwwwoRRowwwwworo......", ".....oRowwwwwwwoowwwwwwwodo.....",
                        "....oRRowwwweewoowwwweewoddo....", "....oRRowweeeewoowweeeewoddo....",
                        "....oRRowweeeewoowweeeewoddo....", "....oRRowweeeewoowweeeewoddo....",
                        "...orrRRowwwwwoRrowwwwwoddddo...", "....orrroowwwoorroowwwoodddo....",
                        "....orrrrrooorrrrrrooorddddo....", "....orrrrrrrrrrrrrrrrrdddddo....",
                        "....orrrrrmrrrrrrrrrrmdddddo....", ".....orrrrmmwmmmmmmwmmddddo.....",
                        "......orrrrmmmmmmmmmmddddo......", "......orrrrrmmttttmmdddddo......",
                        ".......ooddddmmttmmddddoo.......", ".........odddddmmdddddo.........",
                        ".......ooooddddooddddoooo.......", ".....ooffffoooo..ooooffffoo.....",
                        ".....offffffffo..offffffffo.....", ".....ooffffffoo..ooffffffoo.....",
                        ".......oooooo......oooooo.......", "................................",
                    },
                    {
                        {'.', QColor(0, 0, 0)},
                        {'o', QColor(80, 0, 0)},
                        {'d', QColor(150, 0, 0)},
                        {'r', QColor(215, 25, 20)},
                        {'R', QColor(245, 70, 50)},
                        {'p', QColor(255, 170, 150)},
                        {'h', QColor(255, 214, 64)},
                        {'H', QColor(200, 140, 20)},
                        {'w', QColor(255, 255, 255)},
                        {'e', QColor(10, 10, 30)},
                        {'m', QColor(95, 0, 25)},
                        {'t', QColor(255, 120, 130)},
                        {'f', QColor(165, 20, 20)},
                    });
  return ToIndexed(icon, 16);  // 13 colours: the palette keeps each exactly
}

QImage MakeRunGlyph() {
  QImage glyph(40, 39, QImage::Format_ARGB32);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  // Speed lines behind the runner.
  painter.setPen(QPen(QColor(255, 150, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(1, 14), QPointF(7, 14));
  painter.drawLine(QPointF(0, 20), QPointF(6, 20));
  painter.drawLine(QPointF(1, 26), QPointF(7, 26));
  DrawCreature(painter, QRectF(4, 1, 36, 37), CreaturePose::kRunning);
  return glyph;
}

QImage MakeOkGlyph() {
  QImage glyph(18, 18, QImage::Format_ARGB32);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPolygonF tick{{3.0, 9.5}, {7.0, 13.5}, {15.0, 4.0}};
  painter.setPen(QPen(QColor(0, 96, 0), 4.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(tick);
  painter.setPen(QPen(QColor(0, 200, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(tick);
  return glyph;
}

QImage MakeOkGlyphDisabled() {
  // The usual greyed look of a disabled glyph: the shape in grey over a white copy of it one
  // pixel down and to the right, as if pressed into the button.
  const QImage normal = MakeOkGlyph();
  auto silhouette = [&](const QColor& colour) {
    QImage shape = normal;
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), colour);
    return shape;
  };
  QImage glyph(18, 18, QImage::Format_ARGB32);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.drawImage(1, 1, silhouette(Qt::white));
  painter.drawImage(0, 0, silhouette(QColor(128, 128, 128)));
  return glyph;
}

}  // namespace kobalnch::artwork
