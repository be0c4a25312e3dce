#include "platform/text/shown_text.h"

#include <cstdio>

#include "platform/text/unicode_classes.h"
#include "platform/text/utf8_sequence.h"

namespace kobalnch {

namespace {

// Whether a message shows the character by its code point rather than as it is.
bool ShownByCodePoint(char32_t point) {
  return BreaksTheCommandBox(point) || IsNoncharacter(point) || IsInvisibleOrSpaceLike(point);
}

// "\uXXXX", or "\UXXXXXXXX" above U+FFFF: a fixed width, so that no letter or digit after it
// reads as part of the number.
std::string CodePointEscape(char32_t point) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, point <= 0xFFFF ? "\\u%04X" : "\\U%08X",
                static_cast<unsigned>(point));
  return buffer;
}

std::string HexEscape(unsigned char c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
  return buffer;
}

}  // namespace

std::string ShownText(const std::string& text) {
  std::string shown;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    const std::size_t length = Utf8SequenceLength(text, pos);
    if (length == 0) {
      shown += HexEscape(c);
      ++pos;
      continue;
    }
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (IsControlByte(c)) {
      shown += HexEscape(c);
    } else if (const char32_t point = Utf8CodePointAt(text, pos, length); ShownByCodePoint(point)) {
      shown += CodePointEscape(point);
    } else {
      shown.append(text, pos, length);
    }
    pos += length;
  }
  return shown;
}

}  // namespace kobalnch
