// The whole road of a launch on Windows, for real: for each name of the table the launcher
// composes the command line, RunCommand writes go.Bat in a folder of its own and starts it
// through the system's start request (cmd.exe), and the stub Ko-Ba!.exe beside this program
// records what arrives. Each name must arrive exactly or be refused with a message naming the
// file, and nothing in a name may run: the names that would make a file or folder if they ran
// are checked by listing each folder afterwards.
//
// Usage: tst_windows_launch CODEPAGE, the console code page the run is meant for (437, 850 or
// 932), so that a run in the wrong console fails instead of testing another table.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "folder_entries.h"
#include "launch/batch_file.h"
#include "launch/command_line.h"
#include "launch/run_command.h"
#include "launch_support.h"
#include "plain_check.h"
#include "platform/batch_file/batch_file_encoding.h"
#include "platform/errors/error_classes.h"
#include "platform/folders/current_directory.h"
#include "platform/quoting/file_name_quoting.h"
#include "platform/start/start_request.h"
#include "platform/text/shown_text.h"
#include "platform/text/utf16_windows.h"

using namespace kobalnch;
using namespace kobalnch::test;
namespace fs = std::filesystem;

namespace {

// What becomes of a name or a line in each console: 'A' arrives (runs) exactly, 'R' is refused.
// The three letters are for the code pages 437, 850 and 932, in that order.
struct NameRow {
  const char* label;
  std::string name;
  const char* outcome;
};

const std::vector<NameRow>& NameTable() {
  static const std::vector<NameRow> rows = {
      {"plain", "game.pce", "AAA"},
      {"spaces", "my game  two.pce", "AAA"},
      {"ampersand", "a&b.pce", "AAA"},
      {"bar", "a|b.pce", "AAA"},
      {"less than", "a<b.pce", "AAA"},
      {"greater than", "a>b.pce", "AAA"},
      {"caret", "a^b.pce", "AAA"},
      {"percent", "a%b.pce", "AAA"},
      {"two percents", "%%.pce", "AAA"},
      {"exclamation mark", "a!b.pce", "AAA"},
      {"parentheses", "a(b).pce", "AAA"},
      {"semicolon", "a;b.pce", "AAA"},
      {"comma", "a,b.pce", "AAA"},
      {"equals sign", "a=b.pce", "AAA"},
      {"at sign", "a@b.pce", "AAA"},
      {"double quote", "a\"b.pce", "RRR"},
      {"%PATH%", "%PATH%.pce", "AAA"},
      {"%~dp0", "%~dp0.pce", "AAA"},
      {"%0 %*", "%0 %*.pce", "RRR"},
      {"%0 %1 %~1", "%0 %1 %~1.pce", "AAA"},
      {"delayed expansion", "!PATH!.pce", "AAA"},
      {"ampersand command", "x & mkdir PWNED & y.pce", "AAA"},
      {"quote and ampersand command", "x\" & mkdir PWNED & \".pce", "RRR"},
      {"pipe command", "x | mkdir PWNED.pce", "AAA"},
      {"redirection", "x > PWNED.pce", "AAA"},
      {"escaped ampersand command", "x ^& mkdir PWNED.pce", "AAA"},
      {"parenthesised command", "x) & mkdir PWNED & (.pce", "AAA"},
      {"%COMSPEC%", "%COMSPEC% & mkdir PWNED.pce", "AAA"},
      {"tab", "a\tb.pce", "RRR"},
      {"line break and command", "a\r\nmkdir PWNED\r\n.pce", "RRR"},
      {"escape character", "a\x1B.pce", "RRR"},
      {"delete character", "a\x7F.pce", "RRR"},
      {"bad UTF-8 byte", "a\xFF.pce", "RRR"},
      {"cut UTF-8 sequence", "a\xC3.pce", "RRR"},
      {"overlong slash", "\xC0\xAF.pce", "RRR"},
      {"UTF-16 surrogate", "\xED\xA0\x80.pce", "RRR"},
      {"e acute", "é.pce", "AAR"},
      {"u umlaut", "Spiel für zwei.pce", "AAR"},
      {"yen", "¥.pce", "AAR"},
      {"yen before the closing quote", "a b¥", "AAR"},
      {"dotless i, in 850 but not in the ANSI code page", "ı.pce", "RRR"},
      {"identical to, in 437 but not in the ANSI code page", "a≡b.pce", "RRA"},
      {"CJK", "日本.pce", "RRA"},
      {"katakana with trail bytes | and ^", "ポタ－ 1.pce", "RRA"},
      {"trail byte backslash", "ソ.pce", "RRR"},
      {"trail byte backslash before the closing quote", "表 ソ", "RRR"},
      {"emoji", "🎮.pce", "RRR"},
      {"fullwidth quotes", "x＂ & mkdir PWNED & ＂.pce", "RRA"},
      {"fullwidth percents", "％PATH％.pce", "RRA"},
      {"fullwidth ampersands", "x＆mkdir PWNED＆y.pce", "RRA"},
      {"curly quotes", "“x” & mkdir PWNED & “.pce", "RRA"},
      {"U+02BA", "xʺ & mkdir PWNED & ʺ.pce", "RRR"},
      {"trailing dot", "game.pce.", "RRR"},
      {"trailing space", "game.pce ", "RRR"},
      {"trailing dot after a space", "my game.", "RRR"},
      {"leading dash", "-x.pce", "AAA"},
      {"leading dash and a switch", "-d 1.pce", "AAA"},
      {"trailing backslash", "a b\\", "RRR"},
      {"backslash, a folder", "x\\y.pce", "RRR"},
      {"slash, a folder", "x/y.pce", "RRR"},
      {"colon, a stream", "a:b.pce", "RRR"},
      {"asterisk", "a*b.pce", "RRR"},
      {"question mark", "a?b.pce", "RRR"},
      {"240 characters", std::string(236, 'a') + ".pce", "AAA"},
      {"240 characters with spaces and percents",
       std::string(100, 'b') + " %PATH% " + std::string(124, 'c') + ".pce", "AAA"},
  };
  return rows;
}

// Names that Windows takes for a device in every folder: refused in every console, the names
// beside them run.
const std::vector<NameRow>& DeviceNameTable() {
  static const std::vector<NameRow> rows = {
      {"device nul", "nul.pce", "RRR"},
      {"device con", "con.pce", "RRR"},
      {"device COM1", "COM1.pce", "RRR"},
      {"device AUX", "AUX.pce", "RRR"},
      {"device LPT1", "LPT1.iso", "RRR"},
      {"device CONOUT$", "CONOUT$.pce", "RRR"},
      {"device NUL and a space", "NUL .pce", "RRR"},
      {"device COM with a superscript", "COM\xC2\xB9.pce", "RRR"},
      {"not a device: console", "console.pce", "AAA"},
      {"not a device: COM10", "COM10.pce", "AAA"},
      {"not a device: nul after a space", "x nul.pce", "AAA"},
  };
  return rows;
}

// A second line of the Command box that the user typed, run after the emulator; `made` is the
// file it makes.
struct LineRow {
  const char* label;
  std::string line;
  std::string made;
  const char* outcome;
};

const std::vector<LineRow>& LineTable() {
  static const std::vector<LineRow> rows = {
      {"line with u umlaut", "echo ü> ü.txt", "ü.txt", "AAR"},
      {"line with CJK", "echo 日本> 日本.txt", "日本.txt", "RRA"},
      {"line with an emoji", "echo 🎮> x.txt", "x.txt", "RRR"},
  };
  return rows;
}

// Typed lines holding a control character: cmd.exe reads Ctrl-Z as the end of a line, so they
// are refused in every console, nothing written.
const std::vector<LineRow>& ControlCharacterLineTable() {
  static const std::vector<LineRow> rows = {
      {"line with Ctrl-Z", "echo a\x1A mkdir PWNED", "PWNED", "RRR"},
      {"line with a tab", "echo a\tb> tab.txt", "tab.txt", "RRR"},
      {"line with an escape", "echo \x1B[2J> esc.txt", "esc.txt", "RRR"},
  };
  return rows;
}

constexpr const char* kDoneLine = "echo done> done.txt";
constexpr int kAtOnce = 8;  // batch files running at the same time

// One launch of the table: its folder, its Command box, and what must be found afterwards.
struct Launch {
  std::string label;
  fs::path folder;
  std::vector<std::string> expectedArguments;  // after argv[0]
  std::set<std::string> expectedEntries;
  bool started = false;
};

// go.Bat must read, in the console's code page, exactly as the Command box's lines.
void CheckBatchFile(const Launch& launch, const StringLines& box, unsigned codePage) {
  std::string text;
  for (int i = 0; i < box.Count(); ++i) text += box.Line(i) + "\r\n";
  const std::string bytes = ReadWholeFile(launch.folder / kBatchFileName);
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) {
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  }
  Check(launch.label, !bytes.empty() && wide == Widen(text),
        "go.Bat holds " + Shown(bytes) + ", which does not read as the box " + Shown(text));
}

// Composes and runs one launch in its folder, as the Run button does. Returns false when the
// launcher refused it; then it checks the refusal.
bool StartLaunch(Launch& launch, const std::string& name, StringLines box, bool mustArrive,
                 unsigned codePage) {
  fs::create_directories(launch.folder);
  ChangeDirectory(Narrow(launch.folder.wstring()));
  const std::string lineBefore = box.Line(0);
  TLaunchOptions options;
  options.FileName = name;
  std::string commandLine;
  try {
    commandLine = BuildCommandLine(options);
    RunCommand(box, commandLine);
  } catch (const EFileNameError& error) {
    const std::string message = error.what();
    if (mustArrive) Fail(launch.label, "refused, but this console can carry it: " + message);
    Check(launch.label, message.find("\"" + ShownText(name) + "\"") != std::string::npos,
          "the refusal does not name the file: " + message);
    Check(launch.label, box.Line(0) == lineBefore, "the Command box changed on a refusal");
    Check(launch.label, Entries(launch.folder).empty(),
          "a refusal left " + Listed(Entries(launch.folder)));
    return false;
  } catch (const EBatchFileTextError& error) {
    const std::string message = error.what();
    if (mustArrive) Fail(launch.label, "refused, but this console can hold it: " + message);
    Check(launch.label, message.starts_with("Line 2 of the Command box cannot be saved"),
          "the refusal does not name the line: " + message);
    Check(launch.label, Entries(launch.folder).empty(),
          "a refused line left " + Listed(Entries(launch.folder)));
    return false;
  }
  if (!mustArrive) Fail(launch.label, "carried as " + Shown(commandLine) + ", expected a refusal");
  Check(launch.label, box.Line(0) == commandLine, "the Command box does not show the command");
  CheckBatchFile(launch, box, codePage);
  launch.started = true;
  return true;
}

std::string ShownArguments(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& argument : arguments) shown += " " + Shown(argument);
  return shown;
}

// The stub's record: the command line, the number of arguments, the arguments as the C run time
// splits the wide command line and as it splits the ANSI one. Both must give the name exactly.
void CheckRecord(const Launch& launch, const std::vector<std::string>& record) {
  const std::size_t count = record.size() >= 2 ? std::strtoul(record[1].c_str(), nullptr, 10) : 0;
  if (count == 0 || record.size() != 2 + 2 * count) {
    Fail(launch.label, "the emulator was not started, or its record is incomplete");
    return;
  }
  const auto wideFirst = record.begin() + 2, ansiFirst = wideFirst + static_cast<long>(count);
  const std::vector<std::string> wide(wideFirst + 1, ansiFirst);
  const std::vector<std::string> ansi(ansiFirst + 1, record.end());
  const std::string expected = " from the command line " + Shown(record[0]) + ", expected" +
                               ShownArguments(launch.expectedArguments);
  Check(launch.label, wide == launch.expectedArguments,
        "the emulator got" + ShownArguments(wide) + expected);
  Check(launch.label, ansi == launch.expectedArguments,
        "the emulator's ANSI arguments read" + ShownArguments(ansi) + expected);
}

// Waits until every started launch has run its last line and its console has ended (its
// private copy of go.Bat then is gone), then checks what arrived and that nothing else was made.
void FinishLaunches(std::vector<Launch>& launches) {
  const DWORD start = GetTickCount();
  for (Launch& launch : launches) {
    if (!launch.started) continue;
    while (!fs::exists(launch.folder / "done.txt") && GetTickCount() - start < kPatienceMs) {
      Sleep(20);
    }
    if (!fs::exists(launch.folder / "done.txt")) {
      Fail(launch.label, "go.Bat did not run to its last line within " +
                             std::to_string(kPatienceMs / 1000) + " s; the folder holds " +
                             Listed(Entries(launch.folder)));
      launch.started = false;
    }
  }
  WaitForRunningLaunches();
  for (Launch& launch : launches) {
    if (!launch.started) continue;
    CheckRecord(launch, SplitAtNul(ReadWholeFile(launch.folder / "record")));
    const std::set<std::string> entries = Entries(launch.folder);
    Check(launch.label, entries == launch.expectedEntries,
          "something ran: the folder holds " + Listed(entries) + ", expected " +
              Listed(launch.expectedEntries));
  }
}

// The emulator is found by one rule: the search path first, then the game folder, only a
// program as PATHEXT names one; and a launch with none found is told where it was looked for.
void EmulatorFoundByOneRule(const fs::path& root, const std::wstring& pathWithStub,
                            const std::wstring& pathWithout, const fs::path& stub) {
  const fs::path archive = root / "archive with its own Ko-Ba!.bat";
  fs::create_directories(archive);
  WriteWholeFile(archive / "Ko-Ba!.bat", "mkdir LOCAL\r\n");
  std::string refused = LaunchIn(archive, "game.pce", {kDoneLine});
  Check("installed emulator before the folder's", refused.empty(), "refused: " + refused);
  // A Ko-Ba!.bat run in its place would also end the batch file there, before its last line.
  if (refused.empty()) {
    Check("installed emulator before the folder's", WaitForFile(archive / "done.txt"),
          "go.Bat did not run to its last line");
    WaitForRunningLaunches();
    Check("installed emulator before the folder's", fs::exists(archive / "record"),
          "the installed emulator did not run");
    Check("installed emulator before the folder's", !fs::exists(archive / "LOCAL"),
          "the game folder's Ko-Ba!.bat ran");
  }

  SetEnvironmentVariableW(L"PATH", pathWithout.c_str());
  const fs::path local = root / "emulator beside the games";
  fs::create_directories(local);
  fs::copy_file(stub, local / "Ko-Ba!.exe");
  refused = LaunchIn(local, "game.pce", {kDoneLine});
  Check("emulator in the game folder", refused.empty(), "refused: " + refused);
  if (refused.empty()) {
    Check("emulator in the game folder", WaitForFile(local / "done.txt"),
          "go.Bat did not run to its last line");
    WaitForRunningLaunches();
    Check("emulator in the game folder", fs::exists(local / "record"),
          "the emulator in the game folder did not run");
  }

  const fs::path none = root / "no emulator";
  refused = LaunchIn(none, "game.pce", {kDoneLine});
  CheckEqual("no emulator", refused,
             "Ko-Ba! was not found on the search path or in " + CurrentDirectory());
  WaitForRunningLaunches();
  Check("no emulator", Entries(none) == std::set<std::string>{"go.Bat"},
        "the folder holds " + Listed(Entries(none)));
  SetEnvironmentVariableW(L"PATH", pathWithStub.c_str());
}

// A second launch in the folder of a game still running rewrites go.Bat and starts; the first
// console, when its emulator ends, runs its own later line and nothing of the second name (which
// cmd.exe would run if it read the new go.Bat from the old console's offset).
void SecondLaunchWhileTheFirstRuns(const fs::path& root) {
  const fs::path folder = root / "two at once";
  fs::create_directories(folder);
  WriteWholeFile(folder / "hold", "");
  std::string refused = LaunchIn(folder, "first.pce", {"echo first> first.txt"});
  Check("first launch", refused.empty(), "refused: " + refused);
  const auto recordHolds = [&](const std::string& name) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kPatienceMs) {
      const std::vector<std::string> record = SplitAtNul(ReadWholeFile(folder / "record"));
      if (!record.empty() && record.back() == name) return true;
      Sleep(20);
    }
    return false;
  };
  Check("first launch", recordHolds("first.pce"), "the first emulator did not start");
  fs::rename(folder / "record", folder / "record-first");
  const std::string second = "123456789& mkdir PWNED & x.pce";
  refused = LaunchIn(folder, second, {"echo second> second.txt"});
  Check("second launch while the first runs", refused.empty(), "refused: " + refused);
  Check("second launch while the first runs", recordHolds(second),
        "the second emulator did not start");
  fs::remove(folder / "hold");
  WaitForRunningLaunches();
  const std::set<std::string> expected = {"go.Bat", "record-first", "record", "first.txt",
                                          "second.txt"};
  Check("two consoles", Entries(folder) == expected,
        "the folder holds " + Listed(Entries(folder)) + ", expected " + Listed(expected));
}

int OutcomeColumn(unsigned codePage) {
  switch (codePage) {
    case 437:
      return 0;
    case 850:
      return 1;
    case 932:
      return 2;
    default:
      return -1;
  }
}

int RunTables(int argc, char** argv) {
  const unsigned codePage = GetOEMCP();
  if (argc != 2 || std::strtoul(argv[1], nullptr, 10) != codePage || OutcomeColumn(codePage) < 0) {
    std::printf(
        "tst_windows_launch: meant for the console code page %s, but this console's is "
        "%u (437, 850 and 932 have tables; wine follows LANG, and needs its locale)\n",
        argc == 2 ? argv[1] : "(none given)", codePage);
    return 1;
  }
  const int column = OutcomeColumn(codePage);

  // The stub emulator Ko-Ba!.exe lies beside this program: first on the search path.
  wchar_t self[MAX_PATH];
  const DWORD selfLength = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring stubFolder = fs::path(std::wstring(self, selfLength)).parent_path().wstring();
  const DWORD pathLength = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(pathLength, L'\0');
  GetEnvironmentVariableW(L"PATH", path.data(), pathLength);
  path.resize(pathLength > 0 ? pathLength - 1 : 0);
  const std::wstring pathWithStub = stubFolder + L";" + path;
  SetEnvironmentVariableW(L"PATH", pathWithStub.c_str());

  const fs::path root = NewWorkFolder("launch");
  EmulatorFoundByOneRule(root, pathWithStub, path, fs::path(stubFolder) / "Ko-Ba!.exe");
  SecondLaunchWhileTheFirstRuns(root);

  std::vector<Launch> launches;
  int arrived = 0, refused = 0;
  const auto runGroup = [&]() {
    FinishLaunches(launches);
    launches.clear();
  };
  int number = 0;
  std::vector<NameRow> names = NameTable();
  names.insert(names.end(), DeviceNameTable().begin(), DeviceNameTable().end());
  for (const NameRow& row : names) {
    Launch launch;
    launch.label = std::string(row.label) + " (code page " + std::to_string(codePage) + ")";
    launch.folder = root / ("name" + std::to_string(++number));
    const std::string argument = row.name.starts_with('-') ? ".\\" + row.name : row.name;
    launch.expectedArguments = {"-v", "2", "-s", "-1", "-e", "0", "-d", "0", argument};
    launch.expectedEntries = {"go.Bat", "record", "done.txt"};
    const bool mustArrive = row.outcome[column] == 'A';
    if (StartLaunch(launch, row.name, StringLines{"Ko-Ba!", kDoneLine}, mustArrive, codePage)) {
      ++arrived;
      launches.push_back(std::move(launch));
    } else {
      ++refused;
    }
    if (launches.size() == kAtOnce) runGroup();
  }
  std::vector<LineRow> lines = LineTable();
  lines.insert(lines.end(), ControlCharacterLineTable().begin(), ControlCharacterLineTable().end());
  for (const LineRow& row : lines) {
    Launch launch;
    launch.label = std::string(row.label) + " (code page " + std::to_string(codePage) + ")";
    launch.folder = root / ("line" + std::to_string(++number));
    launch.expectedArguments = {"-v", "2", "-s", "-1", "-e", "0", "-d", "0", "game.pce"};
    launch.expectedEntries = {"go.Bat", "record", "done.txt", row.made};
    const bool mustArrive = row.outcome[column] == 'A';
    if (StartLaunch(launch, "game.pce", StringLines{"Ko-Ba!", row.line, kDoneLine}, mustArrive,
                    codePage)) {
      ++arrived;
      launches.push_back(std::move(launch));
    } else {
      ++refused;
    }
    if (launches.size() == kAtOnce) runGroup();
  }
  runGroup();

  std::printf("code page %u: %d launches ran and were checked, %d were refused\n", codePage,
              arrived, refused);
  ChangeDirectory(Narrow(fs::path(root).parent_path().wstring()));
  std::error_code removal;
  if (FailureCount() == 0 && fs::remove_all(root, removal) == static_cast<std::uintmax_t>(-1)) {
    std::printf("note: the work folder %s stays: %s\n", Narrow(root.wstring()).c_str(),
                removal.message().c_str());
  }
  return Result("tst_windows_launch");
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return RunTables(argc, argv);
  } catch (const std::exception& error) {
    std::printf("tst_windows_launch: stopped: %s\n", error.what());
    return 1;
  }
}
