// Drawing text in the block font: the shiny tiled logo style and plain lettering.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>

#include <string_view>

namespace kobalnch::artwork {

// Width in pixels of text in the block font at the given cell size.
double BlockTextWidth(std::string_view text, double cell);

// The logo style: every cell a tile with a gold-to-red gradient across the whole text, a light
// top-left and dark bottom-right edge, all inside a thick dark outline with a drop shadow.
void DrawShinyText(QPainter& painter, std::string_view text, QPointF origin, double cell);

// Solid lettering with a one-cell-fraction shadow below right.
void DrawPlainText(QPainter& painter, std::string_view text, QPointF origin, double cell,
                   const QColor& colour, const QColor& shadow);

}  // namespace kobalnch::artwork
