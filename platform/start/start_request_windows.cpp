// Windows: cmd.exe runs the batch file in a console window of its own, with the game's folder
// current. It reads a batch file by name again for each line, so it is given a private copy that
// nothing can change while it reads (MakePrivateCopy), beside go.Bat (in the game's folder, or
// in the user's private folder for a game on a read-only medium). The copy's guard goes to that
// cmd.exe alone, never to the emulator or what the emulator starts, so the copy is removed once
// the console has ended, or at the next launch in that folder when the front end has ended
// first. go.Bat itself stays free to be rewritten by the next launch.
//
// The copy differs from go.Bat in two ways: its first line names the emulator as the launcher
// found it (EmulatorLine), and a line of the launcher's own after it keeps the emulator's exit
// status, which is what the launch reports, whatever the typed lines below it do.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/errors/error_classes.h"
#include "platform/folders/current_directory.h"
#include "platform/folders/paths.h"
#include "platform/start/console_environment_windows.h"
#include "platform/start/emulator_line_windows.h"
#include "platform/start/private_copy_windows.h"
#include "platform/start/start_command_windows.h"
#include "platform/start/start_request.h"
#include "platform/text/shown_text.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

namespace {

// `error` is the failing call's own GetLastError(), read before any other call can change it.
[[noreturn]] void Refuse(const std::string& what, DWORD error) {
  throw NotStartedError(what + " (Windows error " + std::to_string(error) + ")");
}

// A path as the system makes it full: from the current directory for a relative one.
std::wstring FullPath(const std::wstring& path) {
  const char* const refused = "the batch file's folder cannot be named";
  const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) Refuse(refused, GetLastError());
  std::vector<wchar_t> buffer(length + 1);
  const DWORD got = GetFullPathNameW(path.c_str(), DWORD(buffer.size()), buffer.data(), nullptr);
  if (got == 0) Refuse(refused, GetLastError());
  // Longer than at the first call: the current directory changed in between.
  if (got >= buffer.size()) Refuse(refused, ERROR_INSUFFICIENT_BUFFER);
  return std::wstring(buffer.data(), got);
}

std::wstring FolderOf(const std::wstring& fullPath) {
  return fullPath.substr(0, fullPath.find_last_of(L"\\/"));
}

// cmd.exe from the system directory, never one found in the current directory.
std::wstring CommandInterpreter() {
  const char* const refused = "cmd.exe cannot be found";
  const UINT length = GetSystemDirectoryW(nullptr, 0);
  if (length == 0) Refuse(refused, GetLastError());
  std::vector<wchar_t> directory(length + 1);
  const UINT got = GetSystemDirectoryW(directory.data(), UINT(directory.size()));
  if (got == 0) Refuse(refused, GetLastError());
  if (got >= directory.size()) Refuse(refused, ERROR_INSUFFICIENT_BUFFER);
  return std::wstring(directory.data(), got) + L"\\cmd.exe";
}

// cmd.exe cannot run with a folder on a network path ("\\server\share\games") current: it would
// run the batch file in the Windows folder instead.
void RefuseNetworkPath(const std::wstring& folder) {
  const bool localDevicePath = folder.starts_with(L"\\\\?\\") || folder.starts_with(L"\\\\.\\");
  const bool networkPath = folder.starts_with(L"\\\\") &&
                           (!localDevicePath || _wcsnicmp(folder.c_str() + 4, L"UNC\\", 4) == 0);
  if (!networkPath) return;
  throw NotStartedError("the game's folder " + ShownText(Narrow(folder)) +
                        " is on a network path, where the command interpreter cannot run the "
                        "batch file; map the share to a drive letter and run it from there");
}

// The copy's bytes: go.Bat with its first line naming the emulator found, then the line that
// keeps the emulator's exit status, then the typed lines as written.
std::string CopyBytes(const BatchStart& batch) {
  const std::size_t lineEnd = batch.bytes.find("\r\n");
  const std::size_t rest = lineEnd == std::string::npos ? batch.bytes.size() : lineEnd + 2;
  const std::size_t argumentsEnd = lineEnd == std::string::npos ? batch.bytes.size() : lineEnd;
  const std::string arguments =
      batch.bytes.substr(batch.programName.size(), argumentsEnd - batch.programName.size());
  return EmulatorLine(batch.program, arguments) +
         EmulatorEndLine(Narrow(std::wstring(kEmulatorEndVariable))) + batch.bytes.substr(rest);
}

// The emulator's exit status as its console wrote it; none when the console ended before the
// emulator did (closed, or ended from outside).
bool ReadEmulatorEnd(const std::wstring& endFile, DWORD& status) {
  const HANDLE file = CreateFileW(endFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char text[32] = {};
  DWORD got = 0;
  const bool read = ReadFile(file, text, sizeof text - 1, &got, nullptr);
  CloseHandle(file);
  if (!read) return false;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || (*end != '\r' && *end != '\n' && *end != ' ')) return false;
  status = static_cast<DWORD>(value);
  return true;
}

struct Running {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
  int count = 0;
};

Running& RunningLaunches() {
  static Running running;
  return running;
}

struct Watch {
  HANDLE process;
  std::wstring copy;
  std::wstring end;
  LaunchEnded ended;
};

DWORD WINAPI WatchLaunch(void* parameter) {
  Watch* watch = static_cast<Watch*>(parameter);
  WaitForSingleObject(watch->process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(watch->process, &code);
  CloseHandle(watch->process);
  // The console that read the copy has ended, and with it the copy's guard. The end is read
  // while the copy stands: a sweep leaves the end of a copy that is there.
  DWORD emulator = 0;
  if (ReadEmulatorEnd(watch->end, emulator)) code = emulator;
  DeleteFileW(watch->copy.c_str());
  DeleteFileW(watch->end.c_str());
  LaunchEnd end;
  end.status = static_cast<int>(code);
  if (watch->ended) watch->ended(end);
  delete watch;
  Running& running = RunningLaunches();
  AcquireSRWLockExclusive(&running.lock);
  --running.count;
  ReleaseSRWLockExclusive(&running.lock);
  WakeAllConditionVariable(&running.changed);
  return 0;
}

// Removes a copy that no console will read.
void Discard(const PrivateCopy& copy) {
  CloseHandle(copy.guard);
  DeleteFileW(copy.path.c_str());
}

}  // namespace

void StartBatchFile(const BatchStart& batch, ShowState show, LaunchEnded ended) {
  // The game's folder as the launch holds it; a batch file named without a folder lies there.
  const std::string folder = batch.folder.path.empty() ? CurrentDirectory() : batch.folder.path;
  const std::wstring gameFolder = Widen(folder);
  RefuseNetworkPath(gameFolder);
  const std::string bytes = CopyBytes(batch);
  const std::string batchPath = FileNamePart(batch.batchFile) == batch.batchFile
                                    ? JoinPath(folder, batch.batchFile)
                                    : batch.batchFile;
  const std::wstring copyFolder = FolderOf(FullPath(Widen(batchPath)));
  const std::wstring gameFolderWithoutSeparator =
      gameFolder.ends_with(L'\\') ? gameFolder.substr(0, gameFolder.size() - 1) : gameFolder;
  const bool besideTheGame = SamePath(Narrow(copyFolder), Narrow(gameFolderWithoutSeparator));
  if (!besideTheGame && copyFolder.find(L'%') != std::wstring::npos) {
    throw NotStartedError("the folder " + ShownText(Narrow(copyFolder)) +
                          " of the batch file holds a \"%\", which the command interpreter would "
                          "expand in its path");
  }
  // cmd.exe starts in the game's folder: the current directory where that is the game's folder
  // (wine refuses some folders given by path, a read-only drive's root among them).
  bool inGameFolder = false;
  try {
    inGameFolder = SamePath(CurrentDirectory(), folder);
  } catch (const EInOutError&) {
    inGameFolder = false;  // a current directory that cannot be read: the folder by its path
  }
  const std::wstring application = CommandInterpreter();
  const PrivateCopy copy = MakePrivateCopy(copyFolder, bytes);
  std::wstring commandLine =
      besideTheGame ? StartCommandText(application, copy.path.substr(copyFolder.size() + 1))
                    : StartCommandTextForPath(application, copy.path);
  std::vector<wchar_t> environment = ConsoleEnvironment(gameFolder, copy.end);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show == ShowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // Nothing of this process is inherited; the guard is put into cmd.exe alone while it is
  // suspended, not inheritable there, so no program that cmd.exe starts holds it.
  if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                      environment.data(), inGameFolder ? nullptr : gameFolder.c_str(), &startup,
                      &process)) {
    const DWORD error = GetLastError();
    Discard(copy);
    Refuse("cmd.exe cannot be started", error);
  }
  HANDLE guardInConsole = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), copy.guard, process.hProcess, &guardInConsole, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    const DWORD error = GetLastError();
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Discard(copy);
    Refuse("its copy of the batch file cannot be sealed", error);
  }
  CloseHandle(copy.guard);

  Running& running = RunningLaunches();
  AcquireSRWLockExclusive(&running.lock);
  ++running.count;
  ReleaseSRWLockExclusive(&running.lock);
  // The watcher waits, suspended too, until the console runs or has been ended unstarted.
  auto* watch = new Watch{process.hProcess, copy.path, copy.end, std::move(ended)};
  const HANDLE thread = CreateThread(nullptr, 0, WatchLaunch, watch, CREATE_SUSPENDED, nullptr);
  if (thread == nullptr) {
    const DWORD error = GetLastError();
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    watch->ended = nullptr;
    WatchLaunch(watch);
    Refuse("the launch cannot be watched", error);
  }
  const bool resumed = ResumeThread(process.hThread) != static_cast<DWORD>(-1);
  const DWORD error = GetLastError();
  CloseHandle(process.hThread);
  if (!resumed) {
    TerminateProcess(process.hProcess, 1);
    watch->ended = nullptr;  // told here, not as an end of the emulator
  }
  ResumeThread(thread);
  CloseHandle(thread);
  if (!resumed) Refuse("cmd.exe cannot be started", error);
}

void WaitForRunningLaunches() {
  Running& running = RunningLaunches();
  AcquireSRWLockExclusive(&running.lock);
  while (running.count > 0) {
    SleepConditionVariableSRW(&running.changed, &running.lock, INFINITE, 0);
  }
  ReleaseSRWLockExclusive(&running.lock);
}

}  // namespace kobalnch
