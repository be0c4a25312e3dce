// How a message shows a name, a line or any other text the program did not write itself.
#pragma once

#include <string>

namespace kobalnch {

// `text` made readable for a message: control characters and bytes that are not valid UTF-8
// are written as \n, \r, \t or \xNN; characters that would break a line of the Command box,
// noncharacters, and the invisible, space-like and bidi characters (IsInvisibleOrSpaceLike) by
// their code point, as \uNNNN, or \UNNNNNNNN above U+FFFF. This is the one place that decides how
// a message shows a name or a line.
std::string ShownText(const std::string& text);

}  // namespace kobalnch
