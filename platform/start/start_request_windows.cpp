// Windows: cmd.exe runs the batch file in a console window of its own. It reads a batch file by
// name again for each line, so it is given a private copy that nothing can change while it
// reads: a hidden file of the launch's own beside go.Bat, held open without write or delete
// sharing by a handle that cmd.exe inherits, and removed once cmd.exe has ended. go.Bat itself
// stays free to be rewritten by the next launch. The copy's first line names the emulator as
// the launcher found it, since cmd.exe itself would look in the current directory first.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/batch_file/batch_file_encoding.h"
#include "platform/errors/error_classes.h"
#include "platform/start/start_command_windows.h"
#include "platform/start/start_request.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

namespace {

[[noreturn]] void Refuse(const std::string& what) {
  throw ELaunchError("Ko-Ba! could not be started: " + what + " (Windows error " +
                     std::to_string(GetLastError()) + ")");
}

// cmd.exe from the system directory, never one found in the current directory.
std::wstring CommandInterpreter() {
  std::vector<wchar_t> directory(MAX_PATH);
  const UINT length = GetSystemDirectoryW(directory.data(), UINT(directory.size()));
  if (length == 0 || length >= directory.size()) return L"cmd.exe";
  return std::wstring(directory.data(), length) + L"\\cmd.exe";
}

// The program as the batch file names it: in double quotes, each "%" doubled, in the batch
// file's code page.
std::string BatchFileProgram(const std::string& program) {
  std::string quoted = "\"";
  for (const char c : program) quoted += c == '%' ? std::string("%%") : std::string(1, c);
  try {
    return BatchFileText(quoted + "\"");
  } catch (const EBatchFileTextError&) {
    throw ELaunchError("Ko-Ba! at " + program +
                       " cannot be named in the console's code page; it cannot be started");
  }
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
  LaunchEnded ended;
};

DWORD WINAPI WatchLaunch(void* parameter) {
  Watch* watch = static_cast<Watch*>(parameter);
  WaitForSingleObject(watch->process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(watch->process, &code);
  CloseHandle(watch->process);
  DeleteFileW(watch->copy.c_str());  // the console that read it has ended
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

// Writes the private copy as a new hidden file; returns an inheritable handle that reads it and
// lets others only read it, opened on a copy read back as written.
HANDLE WritePrivateCopy(const std::wstring& name, const std::string& bytes) {
  const HANDLE writing =
      CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr);
  if (writing == INVALID_HANDLE_VALUE) Refuse("its copy of the batch file cannot be made");
  DWORD written = 0;
  const bool whole = WriteFile(writing, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                     written == bytes.size();
  CloseHandle(writing);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE reading = whole
                             ? CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherited,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                             : INVALID_HANDLE_VALUE;
  // Between the two opens another program could have put a file of its own in the copy's
  // place; from here on no one can, so what is there now must be what was written.
  std::string readBack(bytes.size() + 1, '\0');
  DWORD got = 0;
  const bool same = reading != INVALID_HANDLE_VALUE &&
                    ReadFile(reading, readBack.data(), DWORD(readBack.size()), &got, nullptr) &&
                    got == bytes.size() && readBack.compare(0, got, bytes) == 0 &&
                    SetFilePointer(reading, 0, nullptr, FILE_BEGIN) == 0;
  if (!same) {
    if (reading != INVALID_HANDLE_VALUE) CloseHandle(reading);
    DeleteFileW(name.c_str());
    Refuse("its copy of the batch file cannot be written");
  }
  return reading;
}

}  // namespace

void StartBatchFile(const BatchStart& batch, ShowState show, LaunchEnded ended) {
  static LONG launches = 0;
  const std::wstring copy = L"~go-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(InterlockedIncrement(&launches)) + L".bat";
  const std::string bytes =
      BatchFileProgram(batch.program) + batch.bytes.substr(batch.programName.size());
  const HANDLE guard = WritePrivateCopy(copy, bytes);

  const std::wstring application = CommandInterpreter();
  std::wstring commandLine = StartCommandText(application, copy);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show == ShowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // cmd.exe inherits the guard, so the copy stays unchangeable for as long as it reads it.
  const bool started =
      CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process);
  CloseHandle(guard);
  if (!started) {
    DeleteFileW(copy.c_str());
    Refuse("cmd.exe cannot be started");
  }
  CloseHandle(process.hThread);

  Running& running = RunningLaunches();
  AcquireSRWLockExclusive(&running.lock);
  ++running.count;
  ReleaseSRWLockExclusive(&running.lock);
  // Removed by its full name: the current directory may have changed by then.
  std::vector<wchar_t> fullName(32768);
  const DWORD length =
      GetFullPathNameW(copy.c_str(), DWORD(fullName.size()), fullName.data(), nullptr);
  auto* watch = new Watch{
      process.hProcess,
      length > 0 && length < fullName.size() ? std::wstring(fullName.data(), length) : copy,
      std::move(ended)};
  const HANDLE thread = CreateThread(nullptr, 0, WatchLaunch, watch, 0, nullptr);
  if (thread == nullptr) {
    const DWORD error = GetLastError();
    TerminateProcess(process.hProcess, 1);
    WatchLaunch(watch);
    SetLastError(error);
    Refuse("the launch cannot be watched");
  }
  CloseHandle(thread);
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
