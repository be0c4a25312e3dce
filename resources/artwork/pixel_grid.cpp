/*
 * Rows of characters become pixels through a palette lookup, with the row count and each row's
 * length checked first, so that indexing a row stays within it.
 */
#include "pixel_grid.h"

#include <stdexcept>
#include <string>

namespace kobalnch::artwork {

QImage ImageFromGrid(int width, int height, std::initializer_list<std::string_view> rows,
                     const GridPalette& palette) {
  if (static_cast<int>(rows.size()) != height) {
    throw std::invalid_argument("grid has " + std::to_string(rows.size()) + " rows, not " +
                                std::to_string(height));
  }
  QImage image(width, height, QImage::Format_ARGB32);
  // A new QImage has undefined contents; characters without a palette entry are skipped below and
  // keep this transparent fill.
  image.fill(Qt::transparent);
  int y = 0;
  for (std::string_view row : rows) {
    if (static_cast<int>(row.size()) != width) {
      throw std::invalid_argument("grid row " + std::to_string(y) + " has " +
                                  std::to_string(row.size()) + " pixels, not " +
                                  std::to_string(width));
    }
    for (int x = 0; x < width; ++x) {
      auto colour = palette.find(row[x]);
      if (colour != palette.end()) image.setPixelColor(x, y, colour->second);
    }
    ++y;
  }
  return image;
}

}  // namespace kobalnch::artwork
