#include "platform/text/code_page_windows.h"

#include <windows.h>

#include "platform/text/utf16_windows.h"
#include "platform/text/utf8_sequence.h"

namespace kobalnch {

unsigned BatchFileCodePage() { return GetOEMCP(); }

unsigned ArgumentCodePage() { return GetACP(); }

std::optional<std::string> CharacterInCodePage(std::string_view character, unsigned codePage) {
  const std::string utf8(character);
  if (utf8.empty() || Utf8SequenceLength(utf8, 0) != utf8.size()) return std::nullopt;
  // UTF-8 as the console's code page takes valid text as it is (and refuses the flags below).
  if (codePage == CP_UTF8) return utf8;

  const std::wstring wide = Widen(utf8);
  const int wideLength = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                       nullptr, 0, nullptr, &usedDefault);
  // Also 0 for the code pages that take no flags: what cannot be checked is not written.
  if (size <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, bytes.data(),
                          size, nullptr, &usedDefault) != size ||
      usedDefault) {
    return std::nullopt;
  }

  // Read back: the bytes must give exactly the character again.
  const int backLength =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (backLength != wideLength) return std::nullopt;
  std::wstring back(static_cast<std::size_t>(backLength), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, back.data(), backLength);
  if (back != wide) return std::nullopt;
  return bytes;
}

std::optional<std::string> TextInCodePage(std::string_view utf8, unsigned codePage,
                                          std::string* unheld) {
  const std::string text(utf8);
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    const std::string character = text.substr(pos, length == 0 ? 1 : length);
    const std::optional<std::string> converted =
        length == 0 ? std::nullopt : CharacterInCodePage(character, codePage);
    if (!converted) {
      if (unheld != nullptr) *unheld = character;
      return std::nullopt;
    }
    bytes += *converted;
    pos += character.size();
  }
  return bytes;
}

}  // namespace kobalnch
