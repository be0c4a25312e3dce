// Files read and written whole by the Windows tests, through the system's own calls.
#pragma once

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/text/utf16_windows.h"

namespace kobalnch::test {

// The bytes of `path`, read while others may still write it; `unreadable` when it cannot be
// opened.
inline std::string ReadWholeFile(const std::filesystem::path& path,
                                 std::string_view unreadable = {}) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string(unreadable);
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// Writes `bytes` as the whole of `path`: made anew, or replacing what is there (`creation`
// CREATE_ALWAYS), or only where nothing is there yet (CREATE_NEW, so that a fixture never
// writes through what stands in its place). Throws when it cannot.
inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes,
                           DWORD creation = CREATE_ALWAYS) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, creation,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  const bool wrote = file != INVALID_HANDLE_VALUE &&
                     WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                     written == bytes.size();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!wrote) throw std::runtime_error("Cannot write the fixture " + Narrow(path.wstring()));
}

}  // namespace kobalnch::test
