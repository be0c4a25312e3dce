// Letters made of square cells, so that the logo and the banner's lettering need no installed
// font and come out the same on every machine.
#pragma once

#include <QPointF>
#include <QRectF>

#include <string_view>
#include <vector>

namespace kobalnch::artwork {

constexpr int kGlyphRows = 7;

// The filled cells of a line of text, in cell units (column, row); glyphs are one cell apart.
struct BlockText {
  std::vector<QPointF> cells;  // top left corner of each filled cell
  int columns = 0;             // total width in cells
};

// Lays out text in the block font: upper-case letters, "o", "a", digits 0 to 9, "!", "-", ".",
// ":" and space. Throws std::invalid_argument for any other character.
BlockText LayOutBlockText(std::string_view text);

// The rectangle of one cell when the text's top left corner is at origin and a cell measures
// cell x cell pixels.
inline QRectF CellRect(QPointF origin, QPointF cell, double size) {
  return {origin.x() + cell.x() * size, origin.y() + cell.y() * size, size, size};
}

}  // namespace kobalnch::artwork
