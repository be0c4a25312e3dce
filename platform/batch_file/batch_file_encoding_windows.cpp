// Windows: cmd.exe reads a batch file in the console's code page, so go.Bat is written in it; a
// line the code page cannot hold is refused rather than written as something else. So is a line
// holding a control character: cmd.exe reads Ctrl-Z (0x1A) as the end of a line, and would run
// two commands where the Command box shows one.
#include <windows.h>

#include <optional>

#include "platform/batch_file/batch_file_encoding.h"
#include "platform/text/code_page_windows.h"
#include "platform/text/shown_text.h"
#include "platform/text/utf16_windows.h"
#include "platform/text/utf8_sequence.h"

namespace kobalnch {

namespace {

[[noreturn]] void RefuseLine(int lineNumber, const std::string& reason) {
  throw EBatchFileTextError("Line " + std::to_string(lineNumber) +
                            " of the Command box cannot be saved in the batch file: " + reason);
}

// Whether `bytes` in `codePage` read back as exactly `text`: the whole file once more, so that
// no character changes its neighbour's reading.
bool ReadsBackAs(const std::string& bytes, unsigned codePage, const std::string& text) {
  if (codePage == CP_UTF8) return bytes == text;
  const std::wstring wide = Widen(text);
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length != static_cast<int>(wide.size())) return false;
  std::wstring back(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, back.data(), length);
  return back == wide;
}

// The first control character of a line without its CR LF (NUL among them), if it holds one.
std::optional<char> ControlCharacterIn(const std::string& line) {
  const std::size_t end = line.ends_with("\r\n") ? line.size() - 2 : line.size();
  for (std::size_t pos = 0; pos < end; ++pos) {
    if (static_cast<unsigned char>(line[pos]) < 0x20) return line[pos];
  }
  return std::nullopt;
}

}  // namespace

std::string BatchFileTextBytes(const std::string& text) {
  const unsigned codePage = BatchFileCodePage();
  std::string bytes;
  bytes.reserve(text.size());
  int lineNumber = 1;
  for (std::size_t start = 0; start < text.size(); ++lineNumber) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, end - start);
    if (const std::optional<char> control = ControlCharacterIn(line)) {
      RefuseLine(lineNumber, "it holds the control character " +
                                 ShownText(std::string(1, *control)) +
                                 ", which the command interpreter does not read as text");
    }
    std::string unheld;
    const std::optional<std::string> converted = TextInCodePage(line, codePage, &unheld);
    if (!converted) {
      if (Utf8SequenceLength(unheld, 0) != unheld.size()) {
        RefuseLine(lineNumber, "it is not valid UTF-8 text");
      }
      RefuseLine(lineNumber, "the console's code page " + std::to_string(codePage) + " has no \"" +
                                 ShownText(unheld) + "\"");
    }
    bytes += *converted;
    start = end;
  }
  if (!ReadsBackAs(bytes, codePage, text)) {
    throw EBatchFileTextError(
        "The Command box cannot be saved in the batch file: its text does "
        "not read back the same in the console's code page " +
        std::to_string(codePage));
  }
  return bytes;
}

}  // namespace kobalnch
