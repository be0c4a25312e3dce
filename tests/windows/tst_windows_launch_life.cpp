// The life of a launch on Windows, for real under cmd.exe with the stub Ko-Ba!.exe: the launch's
// private copy of go.Bat can be neither written, renamed, replaced nor deleted while its console
// reads it, and it goes once the console has ended, also when the front end was killed first or
// the emulator left a helper running; a taken copy name is passed over; the report gives the
// emulator's own status, whatever the typed lines did; an emulator that is a batch file comes
// back to the lines below and gets its arguments unsplit; one that cannot run, one in a folder
// the console cannot name and a game folder on a network path are told as such; a game on a
// read-only drive runs.
//
// Usage: tst_windows_launch_life                       the rows, in the temporary folder
//        tst_windows_launch_life --read-only-drive R:  the game in the root of read-only R:
// and, as its own helpers: --front-end FOLDER (a front end that launches in FOLDER and waits to
// be ended) and --tamper COPY (tries to change COPY; its exit code has a bit for each change
// that was let through).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "folder_entries.h"
#include "launch/batch_file.h"
#include "launch_support.h"
#include "plain_check.h"
#include "platform/folders/current_directory.h"
#include "platform/start/start_request.h"
#include "platform/text/utf16_windows.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

constexpr const char* kDoneLine = "echo done> done.txt";
const std::vector<std::string> kArguments = {"-v", "2", "-s", "-1", "-e", "0", "-d", "0"};

std::wstring ThisProgram() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::wstring(self, length);
}

std::wstring Variable(const wchar_t* name) {
  const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
  if (length == 0) return {};
  std::wstring value(length, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), length));
  return value;
}

// The launch copies and ends ("~go-...") in a folder.
std::set<std::string> CopiesIn(const fs::path& folder) {
  std::set<std::string> copies;
  for (const std::string& name : Entries(folder)) {
    if (name.starts_with("~go-")) copies.insert(name);
  }
  return copies;
}

// The arguments after argv[0] in the stub's record (as the wide command line splits them).
std::vector<std::string> RecordedArguments(const fs::path& record) {
  const std::vector<std::string> fields = SplitAtNul(ReadWholeFile(record));
  const std::size_t count = fields.size() >= 2 ? std::strtoul(fields[1].c_str(), nullptr, 10) : 0;
  if (count == 0 || fields.size() < 2 + count) return {"(no record)"};
  return std::vector<std::string>(fields.begin() + 3, fields.begin() + 2 + long(count));
}

std::string ShownList(const std::vector<std::string>& items) {
  std::string shown;
  for (const std::string& item : items) shown += " " + Shown(item);
  return shown;
}

void CheckArguments(const std::string& row, const fs::path& record, const std::string& name) {
  std::vector<std::string> expected = kArguments;
  expected.push_back(name);
  const std::vector<std::string> got = RecordedArguments(record);
  Check(row, got == expected,
        "the emulator got" + ShownList(got) + ", expected" + ShownList(expected));
}

// Runs a program and waits for its end; returns its exit code.
DWORD RunAndWait(std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 255;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 255;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return code;
}

// Waits until no console holds `copy` any more: its guard refuses a removal while it lives.
bool WaitUntilNoConsoleHolds(const fs::path& copy) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kPatienceMs) {
    const HANDLE file = CreateFileW(copy.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return true;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION) return true;
    Sleep(20);
  }
  return false;
}

// The failures that launches reported, as the error report would show them.
class Reports {
 public:
  BatchStarter Starter() {
    return StartWatched([this](const ELaunchError& failure) {
      AcquireSRWLockExclusive(&lock_);
      messages_.push_back(failure.what());
      ReleaseSRWLockExclusive(&lock_);
    });
  }
  std::vector<std::string> Taken() {
    AcquireSRWLockExclusive(&lock_);
    std::vector<std::string> taken;
    taken.swap(messages_);
    ReleaseSRWLockExclusive(&lock_);
    return taken;
  }

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
  std::vector<std::string> messages_;
};

// The first launch of this process: copy names taken by folders and by read-only files, which
// no sweep removes, are passed over; a plain file of this process id's, which an earlier front
// end of the same id left, is swept.
void TakenCopyNames(const fs::path& root) {
  const std::string row = "copy names taken";
  const fs::path folder = root / "names taken";
  fs::create_directories(folder);
  const std::string prefix = "~go-" + std::to_string(GetCurrentProcessId()) + "-";
  std::set<std::string> taken;
  for (int n = 1; n <= 8; ++n) {
    const std::string name = prefix + std::to_string(n) + ".bat";
    if (n <= 4) {
      fs::create_directory(folder / name);
    } else {
      WriteWholeFile(folder / name, "mkdir PWNED\r\n");
      SetFileAttributesW((folder / name).c_str(), FILE_ATTRIBUTE_READONLY);
    }
    taken.insert(name);
  }
  WriteWholeFile(folder / (prefix + "100.bat"), "mkdir PWNED\r\n");
  const std::string refused = LaunchIn(folder, "game.pce", {kDoneLine});
  Check(row, refused.empty(), "refused: " + refused);
  WaitForRunningLaunches();
  Check(row, fs::exists(folder / "done.txt") && fs::exists(folder / "record"),
        "the launch did not run: the folder holds " + Listed(Entries(folder)));
  Check(row, CopiesIn(folder) == taken,
        "the taken names are not all kept, or something else was left: " +
            Listed(CopiesIn(folder)) + ", expected " + Listed(taken));
  Check(row, !fs::exists(folder / "PWNED"), "a taken name's text ran");
  for (const std::string& name : taken) {
    SetFileAttributesW((folder / name).c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove(folder / name);
  }
}

// The front end ended while its console runs: the game plays on, the copy stays only while that
// console reads it, and the next launch in the folder removes it.
void FrontEndKilledWhileItsConsoleRuns(const fs::path& root) {
  const std::string row = "front end killed";
  const fs::path folder = root / "front end killed";
  fs::create_directories(folder);
  WriteWholeFile(folder / "hold", "");
  std::wstring commandLine =
      L"\"" + ThisProgram() + L"\" --front-end \"" + folder.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION frontEnd{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &frontEnd)) {
    Fail(row, "cannot start the front end");
    return;
  }
  CloseHandle(frontEnd.hThread);
  const bool started = WaitForFile(folder / "record");
  TerminateProcess(frontEnd.hProcess, 1);
  WaitForSingleObject(frontEnd.hProcess, INFINITE);
  CloseHandle(frontEnd.hProcess);
  if (!started) {
    Fail(row, "the emulator did not start: the folder holds " + Listed(Entries(folder)));
    return;
  }
  const std::set<std::string> copies = CopiesIn(folder);
  Check(row, copies.size() == 1, "the running console's copy: " + Listed(copies));
  fs::remove(folder / "hold");
  Check(row, WaitForFile(folder / "done.txt"), "the console did not run on to its last line");
  for (const std::string& copy : copies) {
    Check(row, WaitUntilNoConsoleHolds(folder / copy), "the console did not end");
  }
  fs::rename(folder / "record", folder / "record-first");
  fs::remove(folder / "done.txt");
  const std::string refused = LaunchIn(folder, "next.pce", {kDoneLine});
  Check(row, refused.empty(), "the next launch was refused: " + refused);
  WaitForRunningLaunches();
  CheckArguments(row + ", the next launch", folder / "record", "next.pce");
  Check(row, CopiesIn(folder).empty(),
        "the next launch left the copies " + Listed(CopiesIn(folder)));
}

// The emulator starts a helper that inherits its handles and outlives it: once the console has
// ended, its copy is gone although the helper still runs.
void HelperOutlivesTheEmulator(const fs::path& root) {
  const std::string row = "emulator's helper";
  const fs::path folder = root / "helper";
  fs::create_directories(folder);
  WriteWholeFile(folder / "helper", "");
  WriteWholeFile(folder / "helper-hold", "");
  const std::string refused = LaunchIn(folder, "game.pce", {kDoneLine});
  Check(row, refused.empty(), "refused: " + refused);
  WaitForRunningLaunches();
  Check(row, fs::exists(folder / "done.txt"), "the launch did not run to its last line");
  Check(row, CopiesIn(folder).empty(),
        "the copy stays while the helper runs: the folder holds " + Listed(Entries(folder)));
  fs::remove(folder / "helper-hold");
}

// Another process tries to write, rename, replace and delete the copy that a running console
// reads: each is refused, and nothing it tried runs.
void CopyCannotBeChangedWhileItRuns(const fs::path& root) {
  const std::string row = "copy of a running console";
  const fs::path folder = root / "tampered";
  fs::create_directories(folder);
  WriteWholeFile(folder / "hold", "");
  const std::string refused = LaunchIn(folder, "game.pce", {kDoneLine});
  Check(row, refused.empty(), "refused: " + refused);
  if (!WaitForFile(folder / "record")) {
    Fail(row, "the emulator did not start");
    fs::remove(folder / "hold");
    return;
  }
  const std::set<std::string> copies = CopiesIn(folder);
  Check(row, copies.size() == 1, "the running console's copy: " + Listed(copies));
  if (copies.size() == 1) {
    const DWORD changes = RunAndWait(L"\"" + ThisProgram() + L"\" --tamper \"" +
                                     (folder / *copies.begin()).wstring() + L"\"");
    const char* what[] = {"wrote to", "renamed", "replaced", "deleted"};
    for (int bit = 0; bit < 4; ++bit) {
      Check(row, changes < 16 && (changes & (1u << bit)) == 0,
            std::string("another process ") + what[bit] + " it (exit code " +
                std::to_string(changes) + ")");
    }
  }
  fs::remove(folder / "hold");
  WaitForRunningLaunches();
  for (const char* made : {"PWNED", "PWNED2"}) {
    Check(row, !fs::exists(folder / made), std::string("the changed copy ran: ") + made);
  }
  Check(row, CopiesIn(folder).empty(), "left " + Listed(CopiesIn(folder)));
}

// An emulator found but not runnable is told as such, with its path, and nothing starts.
void EmulatorThatCannotRun(const fs::path& root, const std::wstring& path) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"empty Ko-Ba!.exe", ""}, {"text file Ko-Ba!.exe", "echo not a program\r\n"}};
  int number = 0;
  for (const auto& [row, text] : rows) {
    const fs::path emulator = root / ("cannot run " + std::to_string(++number));
    fs::create_directories(emulator);
    WriteWholeFile(emulator / "Ko-Ba!.exe", text);
    SetEnvironmentVariableW(L"PATH", emulator.c_str());
    const fs::path folder = root / ("game for " + std::to_string(number));
    const std::string refused = LaunchIn(folder, "game.pce", {kDoneLine});
    SetEnvironmentVariableW(L"PATH", path.c_str());
    WaitForRunningLaunches();
    CheckEqual(row, refused,
               "Ko-Ba! at " + Narrow(emulator.wstring()) +
                   "\\Ko-Ba!.EXE could not be started: it is not a program that Windows can run "
                   "(an empty file, a text file or a program for DOS)");
    Check(row, CopiesIn(folder).empty() && !fs::exists(folder / "done.txt"),
          "something ran: the folder holds " + Listed(Entries(folder)));
  }
}

// The emulator as a ".cmd" wrapper that hands its nine parameters on: the line below still
// runs, and each name arrives whole, none split at "," ";" "=" nor expanded twice; a name with
// a "^", which CALL would double, is refused.
void EmulatorAsABatchFile(const fs::path& root, const std::wstring& path, const fs::path& stub) {
  const fs::path wrapper = root / "wrapper";
  fs::create_directories(wrapper);
  WriteWholeFile(wrapper / "Ko-Ba!.cmd",
                 "@\"" + Narrow(stub.wstring()) + "\" %1 %2 %3 %4 %5 %6 %7 %8 %9\r\n");
  SetEnvironmentVariableW(L"PATH", (wrapper.wstring() + L";" + path).c_str());
  const std::vector<std::string> names = {"game.pce", "a,b.pce",      "a;b.pce",    "a=b.pce",
                                          "a b.pce",  "a%b.pce",      "%PATH%.pce", "a&b.pce",
                                          "x!y.pce",  "%0 %1 %~1.pce"};
  int number = 0;
  for (const std::string& name : names) {
    const std::string row = "Ko-Ba!.cmd, " + Shown(name);
    const fs::path folder = root / ("through the wrapper " + std::to_string(++number));
    const std::string refused = LaunchIn(folder, name, {kDoneLine});
    Check(row, refused.empty(), "refused: " + refused);
    WaitForRunningLaunches();
    Check(row, fs::exists(folder / "done.txt"), "the line below the emulator did not run");
    CheckArguments(row, folder / "record", name);
  }
  // In code page 932 the byte of "^" is also a trail byte ("タ"): only a real one is refused.
  if (GetOEMCP() == 932) {
    const std::string name = "\xE3\x82\xBF.pce";
    const fs::path trail = root / "through the wrapper, trail byte";
    const std::string carried = LaunchIn(trail, name, {kDoneLine});
    Check("Ko-Ba!.cmd, trail byte of a caret", carried.empty(), "refused: " + carried);
    WaitForRunningLaunches();
    CheckArguments("Ko-Ba!.cmd, trail byte of a caret", trail / "record", name);
  }
  const fs::path folder = root / "through the wrapper, caret";
  const std::string refused = LaunchIn(folder, "x^y.pce", {kDoneLine});
  CheckEqual("Ko-Ba!.cmd, caret", refused,
             "Ko-Ba! at " + Narrow(wrapper.wstring()) +
                 "\\Ko-Ba!.CMD could not be started: it is a batch file, which cmd.exe starts by "
                 "CALL, and CALL would double the \"^\" of the file name");
  SetEnvironmentVariableW(L"PATH", path.c_str());
  WaitForRunningLaunches();
}

// An emulator installed in a folder whose name not every console code page holds runs, by its
// short name where the console cannot name the folder.
void EmulatorInAFolderOfOtherLetters(const fs::path& root, const std::wstring& path,
                                     const fs::path& stub) {
  const std::string row = "emulator under \"emu 日本\"";
  const fs::path emulator = root / Widen("emu 日本");
  fs::create_directories(emulator);
  fs::copy_file(stub, emulator / "Ko-Ba!.exe");
  SetEnvironmentVariableW(L"PATH", emulator.c_str());
  const fs::path folder = root / "game of the emu 日本";
  const std::string refused = LaunchIn(folder, "game.pce", {kDoneLine});
  SetEnvironmentVariableW(L"PATH", path.c_str());
  Check(row, refused.empty(), "refused: " + refused);
  WaitForRunningLaunches();
  CheckArguments(row, folder / "record", "game.pce");
  Check(row, fs::exists(folder / "done.txt"), "the line below the emulator did not run");
}

struct StatusRow {
  const char* label;
  int emulatorStatus;
  std::vector<std::string> lines;  // below the command
  std::vector<std::string> reports;
};

// The report tells the emulator's own status, whatever the lines below it ended with.
void ReportsTellTheEmulatorsStatus(const fs::path& root) {
  const std::vector<StatusRow> rows = {
      {"emulator fails, a later line succeeds",
       3,
       {"cmd /c exit 0", kDoneLine},
       {"Ko-Ba! ended with exit status 3"}},
      {"emulator fails, the last line too",
       7,
       {kDoneLine, "cmd /c exit 9"},
       {"Ko-Ba! ended with exit status 7"}},
      {"emulator ends well, the last line fails", 0, {kDoneLine, "cmd /c exit 7"}, {}},
      {"emulator ends well, the batch exits 5", 0, {kDoneLine, "exit 5"}, {}},
      {"emulator alone fails", 2, {kDoneLine}, {"Ko-Ba! ended with exit status 2"}},
  };
  int number = 0;
  for (const StatusRow& row : rows) {
    const fs::path folder = root / ("status " + std::to_string(++number));
    fs::create_directories(folder);
    WriteWholeFile(folder / "exit-code", std::to_string(row.emulatorStatus));
    Reports reports;
    const std::string refused = LaunchIn(folder, "game.pce", row.lines, reports.Starter());
    Check(row.label, refused.empty(), "refused: " + refused);
    WaitForRunningLaunches();
    Check(row.label, fs::exists(folder / "done.txt"), "the lines below did not run");
    const std::vector<std::string> got = reports.Taken();
    Check(row.label, got == row.reports,
          "reported" + ShownList(got) + ", expected" + ShownList(row.reports));
    Check(row.label, CopiesIn(folder).empty(), "left " + Listed(CopiesIn(folder)));
  }
}

// A second launch in the folder while the first console still runs its typed lines: its sweep
// leaves the emulator's end that the first console wrote, and the first report still tells it.
void EndKeptWhileALaterLaunchSweeps(const fs::path& root) {
  const std::string row = "end kept through a later launch";
  const fs::path folder = root / "end kept";
  fs::create_directories(folder);
  WriteWholeFile(folder / "exit-code", "3");
  WriteWholeFile(folder / "hold-lines", "");
  Reports reports;
  std::string refused =
      LaunchIn(folder, "first.pce", {":wait", "if exist hold-lines goto wait", kDoneLine, "exit 0"},
               reports.Starter());
  Check(row, refused.empty(), "refused: " + refused);
  const DWORD start = GetTickCount();
  const auto ended = [&] {
    for (const std::string& name : CopiesIn(folder)) {
      if (name.ends_with(".end")) return true;
    }
    return false;
  };
  while (!ended() && GetTickCount() - start < kPatienceMs) Sleep(20);
  Check(row, ended(), "the first console wrote no end: " + Listed(Entries(folder)));
  fs::remove(folder / "exit-code");
  refused = LaunchIn(folder, "second.pce", {"echo second> second.txt"}, reports.Starter());
  Check(row, refused.empty(), "the second launch was refused: " + refused);
  Check(row, WaitForFile(folder / "second.txt"), "the second console did not run");
  fs::remove(folder / "hold-lines");
  WaitForRunningLaunches();
  const std::vector<std::string> got = reports.Taken();
  const std::vector<std::string> expected = {"Ko-Ba! ended with exit status 3"};
  Check(row, got == expected, "reported" + ShownList(got) + ", expected" + ShownList(expected));
  Check(row, CopiesIn(folder).empty(), "left " + Listed(CopiesIn(folder)));
}

// The console's typed lines find programs as the first line's emulator was found: the search
// path first, the game folder last on it, and not the current directory before the search path.
void TypedLinesSearchLikeTheFirst(const fs::path& root) {
  const std::string row = "typed lines' search";
  const fs::path folder = root / "search; typed lines";
  fs::create_directories(folder);
  WriteWholeFile(folder / "tell-environment", "");
  const std::string refused = LaunchIn(folder, "game.pce", {kDoneLine});
  Check(row, refused.empty(), "refused: " + refused);
  WaitForRunningLaunches();
  const std::vector<std::string> seen = SplitAtNul(ReadWholeFile(folder / "record.environment"));
  if (seen.size() != 3) {
    Fail(row, "the emulator did not tell its environment");
    return;
  }
  const std::string game = Narrow(folder.wstring());
  CheckEqual(row + ", current directory", seen[0], game);
  Check(row, seen[1].ends_with(";\"" + game + "\""),
        "the search path does not end with the game folder: " + Shown(seen[1]));
  CheckEqual(row + ", NoDefaultCurrentDirectoryInExePath", seen[2], "1");
}

// A game folder on a network path (wine_test.sh shares a folder as \\kobalnch-server\games): the
// launch is refused with a message saying why, and nothing runs.
void GameFolderOnANetworkPath(const fs::path& root) {
  const std::string row = "game folder on a network path";
  const std::string share = "\\\\kobalnch-server\\games";
  const fs::path folder = Widen(share);
  std::string refused;
  try {
    refused = LaunchIn(folder, "game.pce", {kDoneLine});
  } catch (const std::exception& error) {
    Fail(row, std::string("cannot enter the share: ") + error.what());
    ChangeDirectory(Narrow(root.wstring()));
    return;
  }
  WaitForRunningLaunches();
  CheckEqual(row, refused,
             "Ko-Ba! could not be started: the game's folder " + CurrentDirectory() +
                 " is on a network path, where the command interpreter cannot run the batch "
                 "file; map the share to a drive letter and run it from there");
  Check(row, !fs::exists(folder / "record") && CopiesIn(folder).empty(),
        "something ran: the share holds " + Listed(Entries(folder)));
  ChangeDirectory(Narrow(root.wstring()));
}

// The game in the root of a read-only drive: go.Bat and the copy go to the user's own folder,
// the emulator runs with the drive current, the drive's own go.Bat stays as it was.
int ReadOnlyDrive(const std::string& drive) {
  const fs::path records = NewWorkFolder("read-only");
  SetEnvironmentVariableW(L"KOBA_STUB_RECORD", (records / "record").c_str());
  const fs::path root = Widen(drive + "\\");
  const std::string oldText = ReadWholeFile(root / "go.Bat");
  const fs::path own = fs::path(Variable(L"LOCALAPPDATA")) / "kobalnch";
  // Twice: the user's folder is made by the first launch and found by the second.
  const std::vector<std::pair<std::string, std::string>> launches = {
      {"game.pce", "game.pce"}, {"second game.pce", "\"second game.pce\""}};
  for (const auto& [name, word] : launches) {
    const std::string row = "read-only drive " + drive + ", " + Shown(name);
    fs::remove(records / "record");
    fs::remove(records / "done.txt");
    Reports reports;
    const std::string done = "echo done> \"" + Narrow((records / "done.txt").wstring()) + "\"";
    const std::string refused = LaunchIn(root, name, {done}, reports.Starter());
    Check(row, refused.empty(), "refused: " + refused);
    WaitForRunningLaunches();
    CheckArguments(row, records / "record", name);
    Check(row, fs::exists(records / "done.txt"), "the line below the emulator did not run");
    const std::vector<std::string> seen = SplitAtNul(ReadWholeFile(records / "record.environment"));
    CheckEqual(row + ", the emulator's current directory", seen.empty() ? "" : seen[0],
               drive + "\\");
    CheckEqual(row + ", the drive's go.Bat", ReadWholeFile(root / "go.Bat"), oldText);
    CheckEqual(row + ", go.Bat in the user's folder", ReadWholeFile(own / "go.Bat"),
               "Ko-Ba! -v 2 -s -1 -e 0 -d 0 " + word + "\r\n" + done + "\r\n");
    Check(row, CopiesIn(own).empty(), "left in the user's folder: " + Listed(CopiesIn(own)));
    const std::vector<std::string> got = reports.Taken();
    Check(row, got.empty(), "reported" + ShownList(got));
  }
  ChangeDirectory(Narrow(records.parent_path().wstring()));
  fs::remove_all(records);
  return Result("tst_windows_launch_life (read-only drive)");
}

// The helper front end: launches in `folder` with "hold" there, then waits to be ended.
int FrontEnd(const std::wstring& folder) {
  const std::string refused = LaunchIn(fs::path(folder), "game.pce", {kDoneLine});
  if (!refused.empty()) {
    std::printf("front end: refused: %s\n", refused.c_str());
    return 3;
  }
  Sleep(kPatienceMs);
  return 0;
}

// The helper that tries to change a running console's copy; bit 0 written, 1 renamed,
// 2 replaced, 3 deleted.
int Tamper(const std::wstring& copy) {
  int changes = 0;
  const HANDLE file = CreateFileW(copy.c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, "mkdir PWNED\r\n", 13, &written, nullptr);
    CloseHandle(file);
    changes |= 1;
  }
  const std::wstring moved = copy + L".moved";
  if (MoveFileExW(copy.c_str(), moved.c_str(), 0)) {
    changes |= 2;
    MoveFileExW(moved.c_str(), copy.c_str(), 0);
  }
  const std::wstring other = copy + L".other";
  WriteWholeFile(other, "mkdir PWNED2\r\n");
  if (MoveFileExW(other.c_str(), copy.c_str(), MOVEFILE_REPLACE_EXISTING)) changes |= 4;
  DeleteFileW(other.c_str());
  if (DeleteFileW(copy.c_str())) changes |= 8;
  return changes;
}

int RunRows() {
  // The stub emulator Ko-Ba!.exe lies beside this program: first on the search path.
  const fs::path stubFolder = fs::path(ThisProgram()).parent_path();
  const std::wstring path = Variable(L"PATH");
  const fs::path root = NewWorkFolder("launch-life");
  TakenCopyNames(root);
  FrontEndKilledWhileItsConsoleRuns(root);
  HelperOutlivesTheEmulator(root);
  CopyCannotBeChangedWhileItRuns(root);
  EmulatorThatCannotRun(root, path);
  EmulatorAsABatchFile(root, path, stubFolder / "Ko-Ba!.exe");
  EmulatorInAFolderOfOtherLetters(root, path, stubFolder / "Ko-Ba!.exe");
  ReportsTellTheEmulatorsStatus(root);
  EndKeptWhileALaterLaunchSweeps(root);
  TypedLinesSearchLikeTheFirst(root);
  GameFolderOnANetworkPath(root);
  ChangeDirectory(Narrow(root.parent_path().wstring()));
  std::error_code removal;
  if (FailureCount() == 0 && fs::remove_all(root, removal) == static_cast<std::uintmax_t>(-1)) {
    std::printf("note: the work folder %s stays: %s\n", Narrow(root.wstring()).c_str(),
                removal.message().c_str());
  }
  return Result("tst_windows_launch_life");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  try {
    if (argc == 3 && std::wstring(argv[1]) == L"--front-end") return FrontEnd(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"--tamper") return Tamper(argv[2]);
    // The extensions in the order and case that the messages' paths show.
    SetEnvironmentVariableW(L"PATHEXT", L".COM;.EXE;.BAT;.CMD");
    const fs::path stubFolder = fs::path(ThisProgram()).parent_path();
    SetEnvironmentVariableW(L"PATH", (stubFolder.wstring() + L";" + Variable(L"PATH")).c_str());
    if (argc == 3 && std::wstring(argv[1]) == L"--read-only-drive") {
      return ReadOnlyDrive(Narrow(argv[2]));
    }
    if (argc != 1) {
      std::printf("usage: tst_windows_launch_life [--read-only-drive DRIVE]\n");
      return 2;
    }
    return RunRows();
  } catch (const std::exception& error) {
    std::printf("tst_windows_launch_life: stopped: %s\n", error.what());
    return 1;
  }
}
