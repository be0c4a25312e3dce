#include "platform/quoting/file_name_quoting.h"

#include <optional>

#include "platform/errors/error_classes.h"
#include "platform/quoting/interpreter_quoting.h"
#include "platform/text/shown_text.h"
#include "platform/text/unicode_classes.h"
#include "platform/text/utf8_sequence.h"

namespace kobalnch {

namespace {

bool IsPlainChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-' || c == '+' || c == ',' || c == '=' || c == '@';
}

[[noreturn]] void Refuse(const std::string& name, const std::string& reason) {
  throw EFileNameError("The file name \"" + ShownText(name) +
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

std::string QuoteFileName(const std::string& name) {
  for (std::size_t pos = 0; pos < name.size();) {
    const auto c = static_cast<unsigned char>(name[pos]);
    if (IsControlByte(c)) Refuse(name, "it contains a line break or other control character");
    const std::size_t length = Utf8SequenceLength(name, pos);
    if (length == 0) Refuse(name, "it is not valid UTF-8 text");
    const char32_t point = Utf8CodePointAt(name, pos, length);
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
