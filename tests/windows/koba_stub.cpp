// Stands in for the emulator Ko-Ba! under Windows. Records how it was started in the file
// "record" of its current directory, all as UTF-8, each field ended by NUL: its command line as
// GetCommandLineW gives it; the number of arguments; each argument as the C run time splits the
// wide command line; and each as it splits the ANSI one, which a program with main() gets. The
// file is written whole under another name and then moved into place, so that a reader never
// sees half of it. While a file named "hold" exists in its current directory, it then waits, so
// that a test can keep it running. When a file named "fail" exists there, it then ends with exit
// status 7, as an emulator that refuses its game.
#include <windows.h>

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

int wmain(int argc, wchar_t** argv) {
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
  const HANDLE file = CreateFileW(L"record.part", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  const BOOL wrote =
      WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);
  if (!wrote || written != record.size()) return 3;
  if (!MoveFileExW(L"record.part", L"record", MOVEFILE_REPLACE_EXISTING)) return 4;
  for (int tenths = 0; tenths < 1200 && GetFileAttributesW(L"hold") != INVALID_FILE_ATTRIBUTES;
       ++tenths) {
    Sleep(100);
  }
  return GetFileAttributesW(L"fail") != INVALID_FILE_ATTRIBUTES ? 7 : 0;
}
