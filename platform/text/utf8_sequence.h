// The UTF-8 sequences of names and lines held as bytes: where one ends and which character it
// carries, and which single bytes are control characters.
#pragma once

#include <cstddef>
#include <string>

namespace kobalnch {

// Length of the valid UTF-8 sequence at `pos` in `text`, or 0 if none starts there.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t pos);

// The code point of the valid UTF-8 sequence of `length` bytes at `pos` in `text`
// (`length` as Utf8SequenceLength gives it, never 0).
char32_t Utf8CodePointAt(const std::string& text, std::size_t pos, std::size_t length);

// True for the C0 control characters and DEL.
inline bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace kobalnch
