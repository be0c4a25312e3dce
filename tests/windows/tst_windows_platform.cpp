// The Windows layer's rules, table by table: text in a console code page exactly or not at all,
// the quoting for cmd.exe and the C run time, the batch file's text, mount points and paths.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plain_check.h"
#include "platform/batch_file/batch_file_encoding.h"
#include "platform/errors/error_classes.h"
#include "platform/folders/current_directory.h"
#include "platform/folders/directory_listing.h"
#include "platform/folders/paths.h"
#include "platform/quoting/device_names_windows.h"
#include "platform/quoting/file_name_quoting.h"
#include "platform/quoting/interpreter_quoting.h"
#include "platform/start/start_command_windows.h"
#include "platform/text/code_page_windows.h"
#include "platform/text/shown_text.h"
#include "platform/text/utf16_windows.h"
#include "platform/volumes/mount_point.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

struct CodePageRow {
  const char* label;
  std::string text;
  unsigned codePage;
  std::optional<std::string> bytes;  // none: the code page cannot hold the text exactly
};

// Each look-alike here is one that best fit would turn into '"', '%', '&' or '\'.
void TextInCodePages() {
  const std::vector<CodePageRow> rows = {
      {"ASCII", "Ko-Ba! -v 2 \"a %% b\"", 437, "Ko-Ba! -v 2 \"a %% b\""},
      {"e acute, 437", "\xC3\xA9", 437, "\x82"},
      {"e acute, 850", "\xC3\xA9", 850, "\x82"},
      {"e acute, 932", "\xC3\xA9", 932, std::nullopt},
      {"u umlaut, 850", "\xC3\xBC", 850, "\x81"},
      {"yen, 437", "\xC2\xA5", 437, "\x9D"},
      {"yen, 850", "\xC2\xA5", 850, "\xBE"},
      {"yen, 932 (best fit: backslash)", "\xC2\xA5", 932, std::nullopt},
      {"fullwidth quote, 437", "\xEF\xBC\x82", 437, std::nullopt},
      {"fullwidth quote, 850", "\xEF\xBC\x82", 850, std::nullopt},
      {"fullwidth quote, 932", "\xEF\xBC\x82", 932, "\xFA\x57"},
      {"fullwidth percent, 850", "\xEF\xBC\x85", 850, std::nullopt},
      {"fullwidth percent, 932", "\xEF\xBC\x85", 932, "\x81\x93"},
      {"fullwidth ampersand, 437", "\xEF\xBC\x86", 437, std::nullopt},
      {"left curly quote, 437", "\xE2\x80\x9C", 437, std::nullopt},
      {"right curly quote, 850", "\xE2\x80\x9D", 850, std::nullopt},
      {"left curly quote, 932", "\xE2\x80\x9C", 932, "\x81\x67"},
      {"U+02BA, 437", "\xCA\xBA", 437, std::nullopt},
      {"U+02BA, 932", "\xCA\xBA", 932, std::nullopt},
      {"CJK, 932", "\xE6\x97\xA5\xE6\x9C\xAC", 932, "\x93\xFA\x96\x7B"},
      {"CJK, 850", "\xE6\x97\xA5\xE6\x9C\xAC", 850, std::nullopt},
      {"katakana so, 932 (trail byte backslash)", "\xE3\x82\xBD", 932, "\x83\x5C"},
      {"dotless i, 850", "\xC4\xB1", 850, "\xD5"},
      {"dotless i, 1252 (best fit: i)", "\xC4\xB1", 1252, std::nullopt},
      {"identical to, 437", "\xE2\x89\xA1", 437, "\xF0"},
      {"identical to, 1252 (best fit: equals sign)", "\xE2\x89\xA1", 1252, std::nullopt},
      {"emoji, 932", "\xF0\x9F\x8E\xAE", 932, std::nullopt},
      {"emoji, UTF-8 console", "\xF0\x9F\x8E\xAE", 65001, "\xF0\x9F\x8E\xAE"},
      {"not UTF-8", "a\xFF", 437, std::nullopt},
      {"lone continuation byte", "\x80", 850, std::nullopt},
  };
  for (const CodePageRow& row : rows) {
    std::string unheld;
    const std::optional<std::string> bytes = TextInCodePage(row.text, row.codePage, &unheld);
    if (row.bytes) {
      if (!bytes) {
        Fail(row.label, "refused " + Shown(unheld) + ", expected " + Shown(*row.bytes));
      } else {
        CheckEqual(row.label, *bytes, *row.bytes);
      }
    } else {
      Check(row.label, !bytes, "held as " + Shown(bytes.value_or("")) + ", expected a refusal");
      Check(row.label, !unheld.empty(), "the refusal names no character");
    }
  }
}

struct QuoteRow {
  const char* label;
  std::string word;
  std::string quoted;
};

void QuotingForCmdAndTheCRunTime() {
  const std::vector<QuoteRow> rows = {
      {"space", "a b.pce", "\"a b.pce\""},
      {"percent doubled", "50%.pce", "\"50%%.pce\""},
      {"batch parameter", "%~dp0.pce", "\"%%~dp0.pce\""},
      {"backslash inside stays single", "a\\b.pce", "\"a\\b.pce\""},
      {"trailing backslash doubled", "a\\", "\"a\\\\\""},
      {"two trailing backslashes doubled", "a\\\\", "\"a\\\\\\\\\""},
      {"backslash alone", "\\", "\"\\\\\""},
      {"percent before trailing backslash", "a%\\", "\"a%%\\\\\""},
      {"metacharacters literal in quotes", "a&b|c<d>e^f(g)h!i", "\"a&b|c<d>e^f(g)h!i\""},
  };
  for (const QuoteRow& row : rows) CheckEqual(row.label, QuoteForInterpreter(row.word), row.quoted);
}

bool UTF8Console() { return BatchFileCodePage() == CP_UTF8; }

// The message of a refused name, or none when the name is quoted.
std::optional<std::string> RefusalOf(const std::string& name) {
  try {
    QuoteFileName(name);
    return std::nullopt;
  } catch (const EFileNameError& error) {
    return std::string(error.what());
  }
}

struct FileNameRow {
  const char* label;
  std::string name;
  std::optional<std::string> word;  // none: refused, with a message naming the file
};

// Names whose outcome is the same in every console code page.
void FileNamesInTheCommandLine() {
  const std::vector<FileNameRow> rows = {
      {"plain", "game.pce", "game.pce"},
      {"space", "my game.pce", "\"my game.pce\""},
      {"leading dash, plain", "-x.pce", ".\\-x.pce"},
      {"leading dash, quoted", "-x y.pce", "\".\\-x y.pce\""},
      {"trailing backslash: another folder", "a\\", std::nullopt},
      {"backslash: another folder", "x\\y.pce", std::nullopt},
      {"slash: another folder", "x/y.pce", std::nullopt},
      {"colon: a stream", "a:b.pce", std::nullopt},
      {"asterisk", "a*.pce", std::nullopt},
      {"question mark", "a?.pce", std::nullopt},
      {"comma: quoted for a batch file", "a,b.pce", "\"a,b.pce\""},
      {"equals sign: quoted for a batch file", "a=b.pce", "\"a=b.pce\""},
      {"semicolon: quoted for a batch file", "a;b.pce", "\"a;b.pce\""},
      {"at sign and plus stay plain", "a@b+c.pce", "a@b+c.pce"},
      {"double quote", "a\"b.pce", std::nullopt},
      {"trailing dot, plain", "game.pce.", std::nullopt},
      {"trailing space", "game.pce ", std::nullopt},
      {"trailing dot after a space", "my game.", std::nullopt},
      {"line break", "a\r\nmkdir PWNED\r\n.pce", std::nullopt},
      {"not UTF-8", "a\xFF.pce", std::nullopt},
      // Held only where the console reads UTF-8.
      {"emoji", "\xF0\x9F\x8E\xAE.pce",
       UTF8Console() ? std::optional<std::string>("\"\xF0\x9F\x8E\xAE.pce\"") : std::nullopt},
  };
  for (const FileNameRow& row : rows) {
    try {
      const std::string word = QuoteFileName(row.name);
      if (!row.word) {
        Fail(row.label, "quoted as " + Shown(word) + ", expected a refusal");
      } else {
        CheckEqual(row.label, word, *row.word);
      }
    } catch (const EFileNameError& error) {
      const std::string message = error.what();
      if (row.word) Fail(row.label, "refused: " + message);
      Check(row.label, message.find("\"" + ShownText(row.name) + "\"") != std::string::npos,
            "the message does not name the file: " + message);
    }
  }
  // A name that Windows would read as a path or a pattern says why.
  for (const auto& [name, character] : std::vector<std::pair<std::string, std::string>>{
           {"x\\y.pce", "\\"}, {"a:b.pce", ":"}, {"a?.pce", "?"}}) {
    CheckEqual("refusal of " + Shown(name), RefusalOf(name).value_or(""),
               "The file name \"" + name + "\" cannot be passed to the emulator: it holds \"" +
                   character +
                   "\", which Windows reads as part of a path or a wildcard: Windows would open "
                   "another file");
  }
}

struct BatchTextRow {
  const char* label;
  std::string text;
  std::optional<std::string> bytes;  // none: refused
  const char* messagePart;           // what the refusal must say
};

// Each row's text written as the batch file's bytes: those bytes, or a refusal whose message
// holds the row's part.
void CheckBatchTexts(const std::vector<BatchTextRow>& rows) {
  for (const BatchTextRow& row : rows) {
    try {
      const std::string bytes = BatchFileTextBytes(row.text);
      if (!row.bytes) {
        Fail(row.label, "written as " + Shown(bytes) + ", expected a refusal");
      } else {
        CheckEqual(row.label, bytes, *row.bytes);
      }
    } catch (const EBatchFileTextError& error) {
      const std::string message = error.what();
      if (row.bytes) Fail(row.label, "refused: " + message);
      Check(row.label, message.find(row.messagePart) != std::string::npos,
            "unexpected message: " + message);
    }
  }
}

// The console code page differs from run to run; these rows hold in every one of them.
void BatchFileTextInTheConsoleCodePage() {
  const std::vector<BatchTextRow> rows = {
      {"ASCII unchanged", "Ko-Ba! -v 2 \"a%%b\"\r\nrem x\r\n", "Ko-Ba! -v 2 \"a%%b\"\r\nrem x\r\n",
       ""},
      {"empty", "", "", ""},
      {"emoji in line 2", "Ko-Ba!\r\nrem \xF0\x9F\x8E\xAE\r\n",
       UTF8Console() ? std::optional<std::string>("Ko-Ba!\r\nrem \xF0\x9F\x8E\xAE\r\n")
                     : std::nullopt,
       "Line 2 of the Command box cannot be saved in the batch file: the console's code page "},
      {"not UTF-8 in line 1", "rem \xFF\r\n", std::nullopt,
       "Line 1 of the Command box cannot be saved in the batch file: it is not valid UTF-8 text"},
  };
  CheckBatchTexts(rows);
}

struct DeviceNameRow {
  const char* label;
  std::string name;
  const char* device;  // nullptr: the name of a file, which is quoted
};

// A name whose part before the first dot, trailing spaces dropped, is a device's opens that
// device in every folder.
void DeviceNamesAreRefused() {
  const std::vector<DeviceNameRow> rows = {
      {"nul", "nul.pce", "nul"},
      {"con", "con.pce", "con"},
      {"CON without an extension", "CON", "CON"},
      {"PRN", "PRN.iso", "PRN"},
      {"AUX", "AUX.pce", "AUX"},
      {"COM1", "COM1.pce", "COM1"},
      {"COM0", "com0.pce", "com0"},
      {"COM9", "Com9.pce", "Com9"},
      {"LPT1", "LPT1.iso", "LPT1"},
      {"LPT0", "lpt0.pce", "lpt0"},
      {"superscript one", "COM\xC2\xB9.pce", "COM\xC2\xB9"},
      {"superscript two", "lpt\xC2\xB2.pce", "lpt\xC2\xB2"},
      {"superscript three", "LPT\xC2\xB3.iso", "LPT\xC2\xB3"},
      {"CONIN$", "CONIN$.pce", "CONIN$"},
      {"CONOUT$", "conout$.pce", "conout$"},
      {"trailing space before the dot", "NUL .pce", "NUL"},
      {"two spaces and two extensions", "aux  .tar.gz", "aux"},
      {"dot right after", "nul..pce", "nul"},
      {"console", "console.pce", nullptr},
      {"COM10", "COM10.pce", nullptr},
      {"COM without a number", "COM.pce", nullptr},
      {"LPT with a letter", "LPTx.pce", nullptr},
      {"superscript four", "COM\xE2\x81\xB4.pce", nullptr},
      {"CONOUT without the dollar", "conout.pce", nullptr},
      {"device name as the extension", "game.nul", nullptr},
      {"device name after a space", "x nul.pce", nullptr},
      {"space before the device name", " nul.pce", nullptr},
      {"leading dash", "-nul.pce", nullptr},
  };
  for (const DeviceNameRow& row : rows) {
    const std::optional<std::string> message = RefusalOf(row.name);
    if (row.device == nullptr) {
      Check(row.label, !message || message->find("device") == std::string::npos,
            "refused as a device: " + message.value_or(""));
      continue;
    }
    if (!message) {
      Fail(row.label, "quoted, expected a refusal");
      continue;
    }
    CheckEqual(row.label, *message,
               "The file name \"" + row.name +
                   "\" cannot be passed to the emulator: Windows takes it for the device \"" +
                   row.device + "\" and would open that device instead of the file");
  }
}

// A path opens a device where its last part names one, whatever folders stand in front; a
// device's name as a folder names no device.
void DeviceNamesInPaths() {
  const std::vector<DeviceNameRow> rows = {
      {"folder in front", "dir\\nul.pce", "nul"},
      {"folders with slashes", "C:/games/CON .iso", "CON"},
      {"a port after a drive's root", "D:\\com1.pce", "com1"},
      {"device name as the folder", "nul\\game.pce", nullptr},
      {"device name in a folder's name", "aux.d/game.pce", nullptr},
  };
  for (const DeviceNameRow& row : rows) {
    const std::optional<std::string> device = DeviceNamedBy(row.name);
    CheckEqual(row.label, device.value_or("(none)"), row.device ? row.device : "(none)");
  }
}

// Real files of device names, made through the "\\?\" form that takes a name as it is, as
// another system or a share may leave them: the program's own folder listing lists them, and
// each is refused. Rows that this system does not let be made are said so and left out.
void DeviceNamesInARealFolder() {
  wchar_t temp[MAX_PATH];
  const DWORD tempLength = GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp, tempLength) + L"kobalnch-devices-" +
                              std::to_wstring(GetCurrentProcessId());
  if (!CreateDirectoryW(folder.c_str(), nullptr)) {
    Fail("device names in a folder", "cannot create " + Narrow(folder));
    return;
  }
  const std::vector<std::string> names = {"nul.pce",  "con.pce",     "COM1.pce", "AUX.pce",
                                          "lpt1.pce", "CONOUT$.pce", "NUL .pce", "game.pce"};
  std::vector<std::string> made;
  for (const std::string& name : names) {
    const std::wstring path = L"\\\\?\\" + folder + L"\\" + Widen(name);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      std::printf("note: this system cannot make a file named %s (error %lu); left out\n",
                  Shown(name).c_str(), GetLastError());
      continue;
    }
    CloseHandle(file);
    made.push_back(name);
  }
  const NameList listed = ListMatchingFiles(Narrow(folder), WildcardMask("*.pce"));
  for (const std::string& name : made) {
    bool found = false;
    for (std::size_t i = 0; i < listed.Size(); ++i) found = found || listed[i] == name;
    const std::string row = "real file " + Shown(name);
    Check(row, found, "not listed by the folder listing");
    const std::optional<std::string> message = RefusalOf(name);
    Check(row, (name == "game.pce") != message.has_value(),
          message ? "refused: " + *message : "quoted, expected a refusal");
  }
  for (const std::string& name : made) {
    const std::wstring path = L"\\\\?\\" + folder + L"\\" + Widen(name);
    Check("cleaning up " + Shown(name), DeleteFileW(path.c_str()), "cannot delete it");
  }
  Check("cleaning up the folder", RemoveDirectoryW(folder.c_str()), "cannot remove it");
}

struct RefusalTextRow {
  unsigned consoleCodePage;  // the row holds in this console (the ANSI code page follows it)
  const char* label;
  std::string name;
  std::string reason;  // the message's part after "cannot be passed to the emulator: "; empty
                       // for a name this console carries
};

// Each refusal for a code page names the first character it cannot carry and the code page,
// and what a console holds exactly passes. wine_test.sh runs these checks in the consoles of
// 437 and 850 (ANSI code page 1252), 932, 936 and 949 (each its own ANSI code page), 866 (ANSI
// 1251) and 65001 (UTF-8, ANSI too); the rows of this run's console are checked.
void CodePageRefusalsNameTheCharacter() {
  const std::vector<RefusalTextRow> rows = {
      {437, "CJK, the first named", "\xE6\x97\xA5\xE6\x9C\xAC.pce",
       "the console's code page 437 has no \"\xE6\x97\xA5\""},
      {437, "emoji", "a\xF0\x9F\x8E\xAE.pce",
       "the console's code page 437 has no \"\xF0\x9F\x8E\xAE\""},
      {437, "dotless i", "\xC4\xB1.pce", "the console's code page 437 has no \"\xC4\xB1\""},
      {437, "zero width space, by its code point", "a\xE2\x80\x8B.pce",
       "the console's code page 437 has no \"\\u200B\""},
      {437, "right-to-left override, by its code point",
       "a\xE2\x80\xAE"
       "ecp.exe",
       "the console's code page 437 has no \"\\u202E\""},
      {437, "byte order mark, by its code point", "\xEF\xBB\xBFgame.pce",
       "the console's code page 437 has no \"\\uFEFF\""},
      {437, "identical to: in 437, not in 1252",
       "a\xE2\x89\xA1"
       "b.pce",
       "the system's ANSI code page 1252 has no \"\xE2\x89\xA1\", so an emulator that reads its "
       "arguments in it would get another name"},
      {850, "CJK", "\xE6\x97\xA5\xE6\x9C\xAC.pce",
       "the console's code page 850 has no \"\xE6\x97\xA5\""},
      {850, "after letters it holds", "Spiel f\xC3\xBCr \xE2\x89\xA1.pce",
       "the console's code page 850 has no \"\xE2\x89\xA1\""},
      {850, "dotless i: in 850, not in 1252", "\xC4\xB1.pce",
       "the system's ANSI code page 1252 has no \"\xC4\xB1\", so an emulator that reads its "
       "arguments in it would get another name"},
      {932, "e acute", "caf\xC3\xA9.pce", "the console's code page 932 has no \"\xC3\xA9\""},
      {932, "yen", "\xC2\xA5.pce", "the console's code page 932 has no \"\xC2\xA5\""},
      {932, "trail byte backslash", "\xE3\x82\xBD.pce",
       "in the console's code page 932 \"\xE3\x82\xBD\" is written with the byte of a backslash, "
       "which changes how the name is read"},
      {932, "the first of two with a trail byte backslash", "\xE8\xA1\xA8 \xE3\x82\xBD",
       "in the console's code page 932 \"\xE8\xA1\xA8\" is written with the byte of a backslash, "
       "which changes how the name is read"},
      {936, "CJK and e acute, held", "\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9.pce", ""},
      {936, "hangul", "\xED\x95\x9C.pce", "the console's code page 936 has no \"\xED\x95\x9C\""},
      {936, "yen", "\xC2\xA5.pce", "the console's code page 936 has no \"\xC2\xA5\""},
      {936, "trail byte backslash", "\xE4\xB9\x97.pce",
       "in the console's code page 936 \"\xE4\xB9\x97\" is written with the byte of a backslash, "
       "which changes how the name is read"},
      {949, "hangul and CJK, held", "\xED\x95\x9C\xEA\xB5\xAD \xE6\x97\xA5\xE6\x9C\xAC.pce", ""},
      {949, "e acute", "caf\xC3\xA9.pce", "the console's code page 949 has no \"\xC3\xA9\""},
      {949, "simplified CJK", "\xE6\xB1\x89.pce",
       "the console's code page 949 has no \"\xE6\xB1\x89\""},
      {866, "Cyrillic, held", "\xD0\xB6\xD1\x83\xD0\xBA.pce", ""},
      {866, "e acute", "caf\xC3\xA9.pce", "the console's code page 866 has no \"\xC3\xA9\""},
      {866, "square root: in 866, not in 1251", "\xE2\x88\x9A.pce",
       "the system's ANSI code page 1251 has no \"\xE2\x88\x9A\", so an emulator that reads its "
       "arguments in it would get another name"},
      {65001, "every script and an emoji, held",
       "\xE6\x97\xA5 \xED\x95\x9C \xD0\xB6 \xC3\xA9 \xF0\x9F\x8E\xAE.pce", ""},
      {65001, "a percent sign still doubled, a backslash still refused", "a\\b.pce",
       "it holds \"\\\", which Windows reads as part of a path or a wildcard: Windows would open "
       "another file"},
  };
  const unsigned console = BatchFileCodePage();
  int checked = 0;
  for (const RefusalTextRow& row : rows) {
    if (row.consoleCodePage != console) continue;
    ++checked;
    const std::optional<std::string> message = RefusalOf(row.name);
    if (row.reason.empty()) {
      Check(row.label, !message, "refused: " + message.value_or(""));
      continue;
    }
    if (!message) {
      Fail(row.label, "quoted, expected a refusal");
      continue;
    }
    CheckEqual(row.label, *message,
               "The file name \"" + ShownText(row.name) +
                   "\" cannot be passed to the emulator: " + row.reason);
  }
  Check("code page refusals", checked > 0,
        "no rows for the console code page " + std::to_string(console));
}

// A typed line holding a control character is not written: cmd.exe reads Ctrl-Z as the end of a
// line, so the batch file would run another command than the box shows.
void TypedLinesWithControlCharactersAreRefused() {
  const std::vector<BatchTextRow> rows = {
      {"Ctrl-Z in line 2", "Ko-Ba!\r\necho a\x1A mkdir PWNED\r\n", std::nullopt,
       "Line 2 of the Command box cannot be saved in the batch file: it holds the control "
       "character \\x1A, which the command interpreter does not read as text"},
      {"tab in line 1", "Ko-Ba!\tx\r\n", std::nullopt,
       "Line 1 of the Command box cannot be saved in the batch file: it holds the control "
       "character \\t, "},
      {"NUL in line 3", "Ko-Ba!\r\nrem\r\nrem a" + std::string(1, '\0') + "b\r\n", std::nullopt,
       "Line 3 of the Command box cannot be saved in the batch file: it holds the control "
       "character \\x00, "},
      {"escape", "Ko-Ba!\r\necho \x1B[2J\r\n", std::nullopt, "character \\x1B, "},
      {"unit separator", "rem \x1F\r\n", std::nullopt, "character \\x1F, "},
      {"lone carriage return inside a line", "rem a\rb\r\n", std::nullopt, "character \\r, "},
      {"space and delete pass", "rem a b\x7F\r\n", "rem a b\x7F\r\n", ""},
  };
  CheckBatchTexts(rows);
}

struct MountPointRow {
  const char* label;
  std::string a, b;
  bool same;
};

// Qt writes a volume's root "C:/"; the rest of the program and the system write "C:\".
void MountPointsCompare() {
  CheckEqual("system separators", SystemSeparators("C:/"), "C:\\");
  CheckEqual("system separators, share", SystemSeparators("//server/share/"),
             "\\\\server\\share\\");
  const std::vector<MountPointRow> rows = {
      {"Qt's form and the system's", "C:/", "C:\\", true},
      {"same form", "C:\\", "C:\\", true},
      {"case of the letter", "c:\\", "C:/", true},
      {"other drive", "D:/", "C:\\", false},
      {"folder below the root", "C:\\games\\", "C:/", false},
      {"mounted folder, both forms", "C:/mnt/cd/", "c:\\MNT\\CD\\", true},
      {"network share", "//server/share/", "\\\\server\\share\\", true},
      {"non-ASCII folder, case", "C:/Spiele/\xC3\x9C/", "c:\\spiele\\\xC3\xBC\\", true},
  };
  for (const MountPointRow& row : rows) {
    Check(row.label, SameMountPoint(row.a, row.b) == row.same,
          Shown(row.a) + (row.same ? " should" : " should not") + " name the root " + Shown(row.b));
  }
}

// A path's name part starts after its last "\", "/" or a drive's ":"; a root keeps its own
// separator when a name is joined to it, and ends after a drive's "\" or a share's name.
void PathParts() {
  CheckEqual("name after a backslash", FileNamePart("C:\\games\\pce\\bomber.pce"), "bomber.pce");
  CheckEqual("name after a slash", FileNamePart("C:/games/bomber.pce"), "bomber.pce");
  CheckEqual("name after a drive", FileNamePart("C:bomber.pce"), "bomber.pce");
  CheckEqual("name alone", FileNamePart("bomber.pce"), "bomber.pce");
  const std::vector<std::pair<std::string, std::string>> folders = {
      {"C:\\games\\pce\\bomber.pce", "C:\\games\\pce"},
      {"C:/games/bomber.pce", "C:/games"},
      {"games/pce\\bomber.pce", "games/pce"},
      {"C:bomber.pce", "C:"},
      {"C:\\bomber.pce", "C:\\"},
      {"C:/bomber.pce", "C:/"},
      {"\\\\server\\share\\bomber.pce", "\\\\server\\share\\"},
      {"\\bomber.pce", "\\"},
      {"bomber.pce", "."},
  };
  for (const auto& [path, folder] : folders) {
    CheckEqual("folder of " + Shown(path), FolderPart(path), folder);
  }
  CheckEqual("join to a folder", JoinPath("C:\\games", "go.Bat"), "C:\\games\\go.Bat");
  CheckEqual("join to a root", JoinPath("C:\\", "go.Bat"), "C:\\go.Bat");
  const std::vector<std::pair<std::string, std::size_t>> roots = {
      {"C:\\games", 3},          {"C:\\", 3},    {"C:", 2},    {"\\\\server\\share\\games", 15},
      {"\\\\server\\share", 14}, {"\\games", 1}, {"games", 0},
  };
  for (const auto& [path, length] : roots) {
    const std::size_t root = RootLength(path);
    Check("root of " + Shown(path), root == length, "ends at " + std::to_string(root));
  }
}

// The current directory is read whole at any length: in a folder whose path is far longer than
// MAX_PATH it reads back as the system holds it (a fixed buffer once gave garbage and a broken
// heap here).
void LongCurrentDirectory() {
  wchar_t temp[MAX_PATH];
  const DWORD tempLength = GetTempPathW(MAX_PATH, temp);
  std::wstring folder =
      std::wstring(temp, tempLength) + L"kobalnch-long-" + std::to_wstring(GetCurrentProcessId());
  std::vector<std::wstring> made;
  while (folder.size() < 3 * MAX_PATH) {
    if (!CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr)) {
      Fail("long current directory", "cannot create " + Narrow(folder));
      break;
    }
    made.push_back(folder);
    folder += L"\\" + std::wstring(60, L'd') + L"\u00fc";
  }
  const std::wstring deepest = made.empty() ? std::wstring() : made.back();
  wchar_t before[MAX_PATH];
  const DWORD beforeLength = GetCurrentDirectoryW(MAX_PATH, before);
  if (!deepest.empty() && SetCurrentDirectoryW((L"\\\\?\\" + deepest).c_str())) {
    std::string read;
    try {
      read = CurrentDirectory();
    } catch (const std::exception& error) {
      Fail("long current directory", std::string("cannot be read: ") + error.what());
    }
    const std::wstring held = L"\\\\?\\" + deepest;
    Check("long current directory", read == Narrow(deepest) || read == Narrow(held),
          "read " + Shown(read) + " (" + std::to_string(read.size()) + " bytes), expected " +
              Shown(Narrow(deepest)));
  } else if (!deepest.empty()) {
    Fail("long current directory",
         "cannot enter a folder of " + std::to_string(deepest.size()) + " characters");
  }
  SetCurrentDirectoryW(std::wstring(before, beforeLength).c_str());
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    RemoveDirectoryW((L"\\\\?\\" + *it).c_str());
  }
}

}  // namespace

// The start request's command text: dropping /d would let AutoRun commands run first, dropping
// /v:off would read the "!" of "Ko-Ba!" as delayed expansion; wine's cmd.exe honours neither
// setting, so the text itself is checked.
void StartCommandLine() {
  CheckEqual("start command",
             Narrow(StartCommandText(L"C:\\windows\\system32\\cmd.exe", L"~go-7-1.bat")),
             "\"C:\\windows\\system32\\cmd.exe\" /d /v:off /c \".\\~go-7-1.bat\"");
  // A copy in the user's own folder: /s keeps the path one quoted word, "&" and spaces and all.
  CheckEqual("start command, copy by its full path",
             Narrow(StartCommandTextForPath(L"C:\\windows\\system32\\cmd.exe",
                                            L"C:\\Users\\A & B\\kobalnch\\~go-7-1.bat")),
             "\"C:\\windows\\system32\\cmd.exe\" /d /v:off /s /c "
             "\"\"C:\\Users\\A & B\\kobalnch\\~go-7-1.bat\"\"");
  CheckEqual("the emulator's end line", EmulatorEndLine("KOBALNCH_EMULATOR_END"),
             "@>\"%KOBALNCH_EMULATOR_END%\" echo %ERRORLEVEL%\r\n");
}

int main() {
  StartCommandLine();
  TextInCodePages();
  QuotingForCmdAndTheCRunTime();
  FileNamesInTheCommandLine();
  BatchFileTextInTheConsoleCodePage();
  DeviceNamesAreRefused();
  DeviceNamesInPaths();
  DeviceNamesInARealFolder();
  CodePageRefusalsNameTheCharacter();
  TypedLinesWithControlCharactersAreRefused();
  MountPointsCompare();
  PathParts();
  LongCurrentDirectory();
  return Result("tst_windows_platform");
}
