// Case folding of ASCII letters in byte strings; every other byte is left as it is, so names
// in any encoding keep their bytes.
#pragma once

namespace kobalnch {

inline unsigned char AsciiLower(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

}  // namespace kobalnch
