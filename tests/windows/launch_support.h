// What the Windows launch tests share: files read and written whole, the stub emulator's record,
// a work folder of the run's own, and one launch as the Run button makes it.
#pragma once

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "launch/command_line.h"
#include "launch/run_command.h"
#include "platform/folders/current_directory.h"
#include "platform/text/utf16_windows.h"
#include "whole_files.h"

namespace kobalnch::test {

namespace fs = std::filesystem;

constexpr DWORD kPatienceMs = 120000;  // for one group of launches, on a busy machine

inline std::vector<std::string> SplitAtNul(const std::string& bytes) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) break;
    fields.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// A folder of this run's own in the temporary folder; an earlier run's (kept when it failed) is
// never reused.
inline fs::path NewWorkFolder(const std::string& kind) {
  wchar_t temp[MAX_PATH];
  const DWORD tempLength = GetTempPathW(MAX_PATH, temp);
  const fs::path base = fs::path(std::wstring(temp, tempLength));
  for (int attempt = 0;; ++attempt) {
    const fs::path folder =
        base / ("kobalnch-" + kind + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(attempt));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      throw std::runtime_error("Cannot create the work folder " + Narrow(folder.wstring()));
    }
  }
}

// Runs one launch of `name` in `folder` with the box's `lines` below the command, as the Run
// button does; returns the error that refused it, or "" when it started.
inline std::string LaunchIn(const fs::path& folder, const std::string& name,
                            const std::vector<std::string>& lines,
                            const BatchStarter& start = StartWatched()) {
  fs::create_directories(folder);
  ChangeDirectory(Narrow(folder.wstring()));
  StringLines box{"Ko-Ba!"};
  for (const std::string& line : lines) box.Add(line);
  TLaunchOptions options;
  options.FileName = name;
  try {
    RunCommand(box, BuildCommandLine(options), start);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

// Waits until `path` exists, at most the patience of a group.
inline bool WaitForFile(const fs::path& path) {
  const DWORD start = GetTickCount();
  while (!fs::exists(path) && GetTickCount() - start < kPatienceMs) Sleep(20);
  return fs::exists(path);
}

}  // namespace kobalnch::test
