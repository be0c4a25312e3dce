#include "platform/quoting/file_name_quoting.h"

#include <cstdio>
#include <optional>

#include "platform/errors/error_classes.h"
#include "platform/quoting/interpreter_quoting.h"
#include "platform/text/unicode_classes.h"

namespace kobalnch {

namespace {

bool IsPlainChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-' || c == '+' || c == ',' || c == '=' || c == '@';
}

bool IsControlChar(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The code point of the valid UTF-8 sequence of `length` bytes at `pos`.
char32_t CodePointAt(const std::string& text, std::size_t pos, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  if (length == 1) return byte(0);
  char32_t point = byte(0) & (0xFFu >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (byte(i) & 0x3Fu);
  return point;
}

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

[[noreturn]] void Refuse(const std::string& name, const std::string& reason) {
  throw EFileNameError("The file name \"" + PrintableFileName(name) +
                       "\" cannot be passed to the emulator: " + reason);
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (!IsPlainChar(c) || SplitsPlainWordAt(static_cast<char>(c))) return false;
  }
  return true;
}

std::size_t Utf8SequenceLength(const std::string& text, std::size_t pos) {
  const auto byte = [&](std::size_t i) -> unsigned {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100u;
  };
  const unsigned b0 = byte(pos);
  if (b0 < 0x80) return 1;
  const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0u) == 0x80u; };
  if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(pos + 1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned b1 = byte(pos + 1);
    // No overlong forms, no UTF-16 surrogates.
    if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F)) return 0;
    return continuation(pos + 1) && continuation(pos + 2) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned b1 = byte(pos + 1);
    // No overlong forms, nothing above U+10FFFF.
    if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 > 0x8F)) return 0;
    return continuation(pos + 1) && continuation(pos + 2) && continuation(pos + 3) ? 4 : 0;
  }
  return 0;
}

std::string PrintableFileName(const std::string& name) {
  std::string shown;
  std::size_t pos = 0;
  while (pos < name.size()) {
    const auto c = static_cast<unsigned char>(name[pos]);
    const std::size_t length = Utf8SequenceLength(name, pos);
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
    } else if (IsControlChar(c)) {
      shown += HexEscape(c);
    } else if (const char32_t point = CodePointAt(name, pos, length); ShownByCodePoint(point)) {
      shown += CodePointEscape(point);
    } else {
      shown.append(name, pos, length);
    }
    pos += length;
  }
  return shown;
}

std::string QuoteFileName(const std::string& name) {
  for (std::size_t pos = 0; pos < name.size();) {
    const auto c = static_cast<unsigned char>(name[pos]);
    if (IsControlChar(c)) Refuse(name, "it contains a line break or other control character");
    const std::size_t length = Utf8SequenceLength(name, pos);
    if (length == 0) Refuse(name, "it is not valid UTF-8 text");
    const char32_t point = CodePointAt(name, pos, length);
    if (BreaksTheCommandBox(point)) {
      Refuse(name, "it contains a character that would break the line in the Command box");
    }
    if (IsNoncharacter(point)) {
      Refuse(name, "it contains a character that is not a character of any text (a noncharacter)");
    }
    pos += length;
  }
  const std::string word = name.starts_with('-') ? CurrentDirectoryPrefix() + name : name;
  // Asked of plain names too: on Windows a plain name can end in a dot.
  if (const std::optional<std::string> reason = InterpreterCannotCarry(name)) {
    Refuse(name, *reason);
  }
  if (IsPlainFileName(name)) return word;
  return QuoteForInterpreter(word);
}

}  // namespace kobalnch
