// Stands in for the emulator Ko-Ba! under Windows. Records how it was started in the file
// "record" of its current directory, all as UTF-8, each field ended by NUL: its command line as
// GetCommandLineW gives it; the number of arguments; each argument as the C run time splits the
// wide command line; and each as it splits the ANSI one, which a program with main() gets. The
// file is written whole under another name and then moved into place, so that a reader never
// sees half of it. Where a file "tell-environment" exists (or KOBA_STUB_RECORD is set),
// "record.environment" beside the record holds its current directory and the variables PATH and
// NoDefaultCurrentDirectoryInExePath, each ended by NUL. The record goes to the path in
// KOBA_STUB_RECORD where that is set (a game folder on a read-only drive).
//
// Then, in its current directory: while a file named "hold" exists, it waits, so that a test can
// keep it running; where "helper" exists, it first starts itself as a helper that inherits its
// handles and runs on while "helper-hold" exists; where "exit-code" exists, it ends with the
// number that file holds.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/text/utf16_windows.h"

namespace {

// The C run time's own start-up record, for its ANSI argument splitter.
struct StartupInfo {
  int newMode;
};

}  // namespace

extern "C" int __getmainargs(int* argc, char*** argv, char*** environment, int expandWildcards,
                             StartupInfo* startup);

namespace {

std::string FromAnsi(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 1) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return kobalnch::Narrow(wide);
}

}  // namespace

std::wstring Variable(const wchar_t* name) {
  const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
  if (length == 0) return {};
  std::wstring value(length, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), length));
  return value;
}

bool Exists(const wchar_t* name) { return GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES; }

// Writes `bytes` whole as `path`, through a file beside it moved into place.
bool WriteRecord(const std::wstring& path, const std::string& bytes) {
  const std::wstring part = path + L".part";
  const HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL wrote =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return wrote && written == bytes.size() &&
         MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The helper: runs while "helper-hold" exists, at most two minutes.
int Helper() {
  for (int tenths = 0; tenths < 1200 && Exists(L"helper-hold"); ++tenths) Sleep(100);
  return 0;
}

// Starts this program again as the helper, handing it every inheritable handle.
bool StartHelper() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  std::wstring commandLine = L"\"" + std::wstring(self, length) + L"\" --helper";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

int ExitCode() {
  const HANDLE file = CreateFileW(L"exit-code", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  char text[16] = {};
  DWORD got = 0;
  ReadFile(file, text, sizeof text - 1, &got, nullptr);
  CloseHandle(file);
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && std::wstring(argv[1]) == L"--helper") return Helper();
  int ansiCount = 0;
  char** ansiArguments = nullptr;
  char** environment = nullptr;
  StartupInfo startup{0};
  if (__getmainargs(&ansiCount, &ansiArguments, &environment, 0, &startup) != 0) return 5;

  std::string record = kobalnch::Narrow(GetCommandLineW());
  record += '\0';
  record += std::to_string(argc);
  record += '\0';
  for (int i = 0; i < argc; ++i) {
    record += kobalnch::Narrow(argv[i]);
    record += '\0';
  }
  for (int i = 0; i < ansiCount; ++i) {
    record += FromAnsi(ansiArguments[i]);
    record += '\0';
  }
  const std::wstring recordPath =
      Variable(L"KOBA_STUB_RECORD").empty() ? L"record" : Variable(L"KOBA_STUB_RECORD");
  wchar_t directory[32768];
  const DWORD directoryLength = GetCurrentDirectoryW(32768, directory);
  std::string seen = kobalnch::Narrow(std::wstring(directory, directoryLength));
  seen += '\0';
  seen += kobalnch::Narrow(Variable(L"PATH"));
  seen += '\0';
  seen += kobalnch::Narrow(Variable(L"NoDefaultCurrentDirectoryInExePath"));
  seen += '\0';
  const bool tell = Exists(L"tell-environment") || !Variable(L"KOBA_STUB_RECORD").empty();
  if (tell && !WriteRecord(recordPath + L".environment", seen)) return 2;
  if (Exists(L"helper") && !StartHelper()) return 6;
  if (!WriteRecord(recordPath, record)) return 3;
  for (int tenths = 0; tenths < 1200 && Exists(L"hold"); ++tenths) Sleep(100);
  return ExitCode();
}
