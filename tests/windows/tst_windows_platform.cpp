// The Windows layer's rules, table by table: text in a console code page exactly or not at all,
// the quoting for cmd.exe and the C run time, the batch file's text, and mount points.
#include <optional>
#include <string>
#include <vector>

#include "plain_check.h"
#include "platform/batch_file_encoding.h"
#include "platform/code_page_windows.h"
#include "platform/errors.h"
#include "platform/file_name_quoting.h"
#include "platform/interpreter_quoting.h"
#include "platform/mount_point.h"
#include "platform/start_command_windows.h"
#include "platform/utf16_windows.h"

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
      {"trailing backslash", "a\\", "\"a\\\\\""},
      {"double quote", "a\"b.pce", std::nullopt},
      {"trailing dot, plain", "game.pce.", std::nullopt},
      {"trailing space", "game.pce ", std::nullopt},
      {"trailing dot after a space", "my game.", std::nullopt},
      {"line break", "a\r\nmkdir PWNED\r\n.pce", std::nullopt},
      {"not UTF-8", "a\xFF.pce", std::nullopt},
      {"emoji", "\xF0\x9F\x8E\xAE.pce", std::nullopt},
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
      Check(row.label, message.find("\"" + PrintableFileName(row.name) + "\"") != std::string::npos,
            "the message does not name the file: " + message);
    }
  }
}

struct BatchTextRow {
  const char* label;
  std::string text;
  std::optional<std::string> bytes;  // none: refused
  const char* messagePart;           // what the refusal must say
};

// The console code page differs from run to run; these rows hold in every one of them.
void BatchFileTextInTheConsoleCodePage() {
  const std::vector<BatchTextRow> rows = {
      {"ASCII unchanged", "Ko-Ba! -v 2 \"a%%b\"\r\nrem x\r\n", "Ko-Ba! -v 2 \"a%%b\"\r\nrem x\r\n",
       ""},
      {"empty", "", "", ""},
      {"emoji in line 2", "Ko-Ba!\r\nrem \xF0\x9F\x8E\xAE\r\n", std::nullopt,
       "Line 2 of the Command box cannot be saved in the batch file: the console's code page "},
      {"not UTF-8 in line 1", "rem \xFF\r\n", std::nullopt,
       "Line 1 of the Command box cannot be saved in the batch file: it is not valid UTF-8 text"},
  };
  for (const BatchTextRow& row : rows) {
    try {
      const std::string bytes = BatchFileText(row.text);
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

}  // namespace

// The start request's command text: dropping /d would let AutoRun commands run first, dropping
// /v:off would read the "!" of "Ko-Ba!" as delayed expansion; wine's cmd.exe honours neither
// setting, so the text itself is checked.
void StartCommandLine() {
  CheckEqual("start command",
             Narrow(StartCommandText(L"C:\\windows\\system32\\cmd.exe", L"~go-7-1.bat")),
             "\"C:\\windows\\system32\\cmd.exe\" /d /v:off /c \".\\~go-7-1.bat\"");
}

int main() {
  StartCommandLine();
  TextInCodePages();
  QuotingForCmdAndTheCRunTime();
  FileNamesInTheCommandLine();
  BatchFileTextInTheConsoleCodePage();
  MountPointsCompare();
  return Result("tst_windows_platform");
}
