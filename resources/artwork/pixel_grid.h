// Small pictures written as rows of characters, one character a pixel.
#pragma once

#include <QColor>
#include <QImage>

#include <initializer_list>
#include <map>
#include <string_view>

namespace kobalnch::artwork {

// Which colour each character of a grid stands for; a character not in the map is transparent.
using GridPalette = std::map<char, QColor>;

// Turns the rows into an ARGB32 image of the given size. Throws std::invalid_argument when the
// rows do not have exactly that size, so a mistyped row cannot shift the picture silently.
QImage ImageFromGrid(int width, int height, std::initializer_list<std::string_view> rows,
                     const GridPalette& palette);

}  // namespace kobalnch::artwork
