// Stands in for the emulator Ko-Ba! under Windows. Records how it was started in the file
// "record" of its current directory: its command line as GetCommandLineW gives it, then each
// argument as the C run time splits it, all as UTF-8, each ended by NUL. The file is written
// whole under another name and then moved into place, so that a reader never sees half of it.
#include <windows.h>

#include <string>

#include "platform/utf16_windows.h"

int wmain(int argc, wchar_t** argv) {
  std::string record = kobalnch::Narrow(GetCommandLineW());
  record += '\0';
  for (int i = 0; i < argc; ++i) {
    record += kobalnch::Narrow(argv[i]);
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
  return MoveFileExW(L"record.part", L"record", MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
