#include "platform/start/emulator_line_windows.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/batch_file/batch_file_encoding.h"
#include "platform/errors/error_classes.h"
#include "platform/text/code_page_windows.h"
#include "platform/text/shown_text.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

namespace {

[[noreturn]] void Refuse(const std::string& program, const std::string& why) {
  throw ELaunchError(std::string(kEmulatorName) + " at " + ShownText(program) +
                     " could not be started: " + why);
}

bool EndsWithNoCase(const std::string& text, const char* ending) {
  const std::size_t length = std::char_traits<char>::length(ending);
  return text.size() >= length &&
         CompareStringOrdinal(Widen(text.substr(text.size() - length)).c_str(), -1,
                              Widen(ending).c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Whether the text, bytes in the batch file's code page, holds a "^" as cmd.exe reads it (a
// byte 0x5E may also be the trail byte of a character in code page 932).
bool HoldsCaret(const std::string& bytes) {
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(BatchFileCodePage(), 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) {
    MultiByteToWideChar(BatchFileCodePage(), 0, bytes.data(), size, wide.data(), length);
  }
  return wide.find(L'^') != std::wstring::npos;
}

bool IsBatchFile(const std::string& program) {
  return EndsWithNoCase(program, ".bat") || EndsWithNoCase(program, ".cmd");
}

// Whether Windows can start the file as a program of this system: a 32- or 64-bit executable.
bool RunsAsProgram(const std::string& program) {
  DWORD type = 0;
  return GetBinaryTypeW(Widen(program).c_str(), &type) &&
         (type == SCS_64BIT_BINARY || type == SCS_32BIT_BINARY);
}

// Every "%" doubled, for each time cmd.exe reads the text.
std::string PercentsDoubled(const std::string& text) {
  std::string doubled;
  for (const char c : text) doubled += c == '%' ? std::string("%%") : std::string(1, c);
  return doubled;
}

// The path in double quotes with each "%" doubled, in the batch file's code page; none when the
// code page cannot hold it.
std::optional<std::string> QuotedInCodePage(const std::string& path) {
  try {
    return BatchFileTextBytes("\"" + PercentsDoubled(path) + "\"");
  } catch (const EBatchFileTextError&) {
    return std::nullopt;
  }
}

// The short (8.3) form of the path, where its volume keeps one; none otherwise.
std::optional<std::string> ShortPath(const std::string& path) {
  const std::wstring wide = Widen(path);
  const DWORD length = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (length == 0) return std::nullopt;
  std::vector<wchar_t> buffer(length);
  const DWORD got = GetShortPathNameW(wide.c_str(), buffer.data(), length);
  if (got == 0 || got >= length) return std::nullopt;
  const std::string shortPath = Narrow(buffer.data(), static_cast<int>(got));
  if (shortPath == path) return std::nullopt;
  return shortPath;
}

// The emulator's path as the batch file names it: as found, or by its short name.
std::string NamedProgram(const std::string& program) {
  if (std::optional<std::string> named = QuotedInCodePage(program)) return *named;
  if (const std::optional<std::string> shortPath = ShortPath(program)) {
    if (std::optional<std::string> named = QuotedInCodePage(*shortPath)) return *named;
  }
  const unsigned codePage = BatchFileCodePage();
  std::string unheld;
  TextInCodePage(program, codePage, &unheld);
  Refuse(program, "the console's code page " + std::to_string(codePage) + " has no \"" +
                      ShownText(unheld) +
                      "\", and the path has no short name without it; the batch file cannot "
                      "name it");
}

}  // namespace

std::string EmulatorLine(const std::string& program, const std::string& arguments) {
  if (IsBatchFile(program)) {
    if (HoldsCaret(arguments)) {
      Refuse(program,
             "it is a batch file, which cmd.exe starts by CALL, and CALL would double the \"^\" "
             "of the file name");
    }
    return "call " + PercentsDoubled(NamedProgram(program) + arguments) + "\r\n";
  }
  if (!RunsAsProgram(program)) {
    Refuse(program,
           "it is not a program that Windows can run (an empty file, a text file or a program "
           "for DOS)");
  }
  return NamedProgram(program) + arguments + "\r\n";
}

}  // namespace kobalnch
