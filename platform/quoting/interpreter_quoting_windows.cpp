// cmd.exe running a batch file: inside double quotes & | < > ^ ( ) are literal, and "!" is
// literal because delayed expansion is off (/v:off). Only "%" still expands in a batch file, so
// it is doubled. The emulator's C run time then splits its command line: backslashes count only
// right before a double quote, where each pair gives one, so trailing ones are doubled before
// the closing quote. A double quote cannot be carried, but no Windows file name holds one.
// Windows opens a device for a name such as "nul.pce", so such names are refused too, and so are
// names holding "\" "/" ":" "*" "?" (a Linux file seen through wine may): Windows would open a
// file in another folder, a stream, or take them as wildcards. "," "=" ";" are quoted even in an
// otherwise plain name, since a batch file (the emulator as a ".cmd" wrapper) splits its
// parameters at them.
//
// cmd.exe reads go.Bat in the console's code page, so the word must also survive that: every
// character exactly, and no character whose bytes there hold a '"', '%' or '\' of their own. An
// emulator started with main() gets its arguments in the ANSI code page, which Windows fills by
// best fit ("a≡b" would read "a=b"), so the word must be held exactly there too.
#include "platform/quoting/interpreter_quoting.h"

#include <optional>

#include "platform/quoting/device_names_windows.h"
#include "platform/text/code_page_windows.h"
#include "platform/text/shown_text.h"
#include "platform/text/utf8_sequence.h"

namespace kobalnch {

namespace {

// The characters that mean something inside a quoted word of the batch file: '"' ends it, '%'
// expands, '\' escapes a quote for the C run time and separates folders when a file is opened.
bool MeansSomethingQuoted(unsigned char byte) { return byte == '"' || byte == '%' || byte == '\\'; }

// The first byte of a character other than ASCII that is one of those characters or a control
// character, said in words; nullptr when there is none. In code page 932 U+30BD and U+8868 have
// the trail byte 0x5C ('\'), which an emulator that reads its command line byte by byte takes
// for a folder separator or a quote's escape.
const char* SignificantByteIn(const std::string& bytes) {
  for (unsigned char byte : bytes) {
    if (byte < 0x20) return "a control character";
    if (byte == '"') return "a double quote";
    if (byte == '%') return "a percent sign";
    if (byte == '\\') return "a backslash";
  }
  return nullptr;
}

// The '"', '%' and '\' of a text, in order: the bytes that decide how the quoted word is read.
std::string SignificantBytes(const std::string& text) {
  std::string significant;
  for (unsigned char byte : text) {
    if (MeansSomethingQuoted(byte)) significant += static_cast<char>(byte);
  }
  return significant;
}

// The bytes of one character in a code page, exactly (an ASCII character as itself); none when
// the code page cannot hold it so.
std::optional<std::string> ExactlyIn(const std::string& character, unsigned codePage) {
  std::optional<std::string> bytes = CharacterInCodePage(character, codePage);
  if (bytes && character.size() == 1 && *bytes != character) return std::nullopt;
  return bytes;
}

std::string InQuotes(const std::string& character) { return "\"" + ShownText(character) + "\""; }

}  // namespace

std::string CurrentDirectoryPrefix() { return ".\\"; }

bool SplitsPlainWordAt(char c) { return c == ',' || c == '=' || c == ';'; }

std::optional<std::string> InterpreterCannotCarry(const std::string& word) {
  if (word.find('"') != std::string::npos) {
    return "it contains a double quote, which the command interpreter cannot carry";
  }
  if (!word.empty() && (word.back() == '.' || word.back() == ' ')) {
    return "it ends in a dot or a space, which Windows drops when the emulator opens the file";
  }
  if (const std::size_t other = word.find_first_of("\\/:*?"); other != std::string::npos) {
    return "it holds " + InQuotes(word.substr(other, 1)) +
           ", which Windows reads as part of a path or a wildcard: Windows would open another file";
  }
  if (const std::optional<std::string> device = DeviceNamedBy(word)) {
    return "Windows takes it for the device " + InQuotes(*device) +
           " and would open that device instead of the file";
  }
  const unsigned batchFile = BatchFileCodePage(), arguments = ArgumentCodePage();
  const std::string console = "the console's code page " + std::to_string(batchFile);
  for (std::size_t pos = 0; pos < word.size();) {
    const std::size_t length = Utf8SequenceLength(word, pos);
    if (length == 0) return "it is not valid UTF-8 text";
    const std::string character = word.substr(pos, length);
    const std::optional<std::string> bytes = ExactlyIn(character, batchFile);
    if (!bytes) return console + " has no " + InQuotes(character);
    if (const char* byte = character.size() > 1 ? SignificantByteIn(*bytes) : nullptr) {
      return "in " + console + " " + InQuotes(character) + " is written with the byte of " + byte +
             ", which changes how the name is read";
    }
    if (!ExactlyIn(character, arguments)) {
      return "the system's ANSI code page " + std::to_string(arguments) + " has no " +
             InQuotes(character) +
             ", so an emulator that reads its arguments in it would get another name";
    }
    pos += length;
  }
  // The final bytes once more, as the batch file will hold them: the quoting's own '"', '%' and
  // '\' and nothing else may mean something there.
  const std::string quoted = QuoteForInterpreter(word);
  const std::optional<std::string> bytes = TextInCodePage(quoted, batchFile);
  if (!bytes || SignificantBytes(*bytes) != SignificantBytes(quoted)) {
    return console + " does not read it back as itself";
  }
  return std::nullopt;
}

std::string QuoteForInterpreter(const std::string& word) {
  std::string quoted = "\"";
  for (char c : word) {
    if (c == '%') {
      quoted += "%%";
    } else {
      quoted += c;
    }
  }
  // The backslashes right before the closing quote, doubled: 2n of them read as n.
  const std::size_t lastOther = word.find_last_not_of('\\');
  const std::size_t trailing = word.size() - (lastOther == std::string::npos ? 0 : lastOther + 1);
  quoted.append(trailing, '\\');
  quoted += '"';
  return quoted;
}

}  // namespace kobalnch
