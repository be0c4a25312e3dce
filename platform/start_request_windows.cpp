// Windows: cmd.exe runs the batch file in a console window of its own. /d skips AutoRun
// commands; /v:off keeps the "!" of "Ko-Ba!" from being read as delayed expansion.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/start_request.h"
#include "platform/utf16_windows.h"

namespace kobalnch {

namespace {

// cmd.exe from the system directory, never one found in the current directory.
std::wstring CommandInterpreter() {
  std::vector<wchar_t> directory(MAX_PATH);
  const UINT length = GetSystemDirectoryW(directory.data(), UINT(directory.size()));
  if (length == 0 || length >= directory.size()) return L"cmd.exe";
  return std::wstring(directory.data(), length) + L"\\cmd.exe";
}

}  // namespace

// cmd.exe opens the batch file by its name: it cannot be handed an open file.
void StartBatchFile(const WrittenFile& batchFile, ShowState show) {
  const std::wstring application = CommandInterpreter();
  std::wstring commandLine =
      L"\"" + application + L"\" /d /v:off /c \"" + Widen(batchFile.Name()) + L"\"";

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show == ShowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // A failed start is not reported.
  if (CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                     CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

}  // namespace kobalnch
