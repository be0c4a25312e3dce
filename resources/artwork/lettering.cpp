/*
 * Text is laid out once into a list of cells, and every layer of the lettering is another pass of
 * filled rectangles over that list, later passes covering earlier ones. The passes go through
 * FillCells and differ in origin, growth and brush; the shiny style adds a bevel for each cell at
 * the end. BlockTextWidth measures with the same layout, so a caller can place text before drawing
 * it.
 */
#include "lettering.h"

#include <QLinearGradient>

#include "block_font.h"

namespace kobalnch::artwork {
namespace {

// grow is in the painter's units, not in cells, and is added on all four sides.
void FillCells(QPainter& painter, const BlockText& text, QPointF origin, double cell, double grow,
               const QBrush& brush) {
  for (const QPointF& c : text.cells) {
    painter.fillRect(CellRect(origin, c, cell).adjusted(-grow, -grow, grow, grow), brush);
  }
}

}  // namespace

double BlockTextWidth(std::string_view text, double cell) {
  return LayOutBlockText(text).columns * cell;
}

void DrawShinyText(QPainter& painter, std::string_view text, QPointF origin, double cell) {
  const BlockText laidOut = LayOutBlockText(text);
  const double outline = cell / 3;
  const QPointF shadowOffset(cell / 2, cell / 2);

  painter.save();
  // Back to front: the shadow, the dark outline, then a white rim a third as wide. At cell 9 the
  // outline reaches 3 beyond the cells and the rim 1, so 2 of dark stay visible outside it.
  FillCells(painter, laidOut, origin + shadowOffset, cell, outline, QColor(0, 0, 0, 150));
  FillCells(painter, laidOut, origin, cell, outline, QColor(24, 0, 48));
  FillCells(painter, laidOut, origin, cell, outline / 3, QColor(255, 255, 255));

  // The gradient is fixed to the painter's coordinates, so each cell shows the slice at its own
  // height. The stops at 0.50 and 0.52 lie close together to give a hard line across the middle.
  QLinearGradient metal(origin, origin + QPointF(0, kGlyphRows * cell));
  metal.setColorAt(0.00, QColor(255, 255, 214));
  metal.setColorAt(0.30, QColor(255, 222, 64));
  metal.setColorAt(0.50, QColor(255, 160, 0));
  metal.setColorAt(0.52, QColor(240, 72, 0));
  metal.setColorAt(1.00, QColor(160, 0, 40));
  FillCells(painter, laidOut, origin, cell, 0, metal);

  // Each tile gets a bevel so that the letters read as built from blocks.
  const double edge = qMax(1.0, cell / 8);
  for (const QPointF& c : laidOut.cells) {
    const QRectF tile = CellRect(origin, c, cell);
    painter.fillRect(QRectF(tile.left(), tile.top(), tile.width(), edge),
                     QColor(255, 255, 255, 140));
    painter.fillRect(QRectF(tile.left(), tile.top(), edge, tile.height()),
                     QColor(255, 255, 255, 90));
    painter.fillRect(QRectF(tile.left(), tile.bottom() - edge, tile.width(), edge),
                     QColor(80, 0, 0, 120));
    painter.fillRect(QRectF(tile.right() - edge, tile.top(), edge, tile.height()),
                     QColor(80, 0, 0, 90));
  }
  painter.restore();
}

void DrawPlainText(QPainter& painter, std::string_view text, QPointF origin, double cell,
                   const QColor& colour, const QColor& shadow) {
  const BlockText laidOut = LayOutBlockText(text);
  // At cell 3 the shadow falls 1.5 away; below cell 2 it stays 1 away.
  const double offset = qMax(1.0, cell / 2);
  FillCells(painter, laidOut, origin + QPointF(offset, offset), cell, 0, shadow);
  FillCells(painter, laidOut, origin, cell, 0, colour);
}

}  // namespace kobalnch::artwork
