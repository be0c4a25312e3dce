#include "platform/start/console_environment_windows.h"

#include <windows.h>

#include <algorithm>

namespace kobalnch {

namespace {

// Whether the "NAME=value" entry sets `name` (names ignore case).
bool Sets(const std::wstring& entry, const std::wstring& name) {
  return entry.size() > name.size() && entry[name.size()] == L'=' &&
         CompareStringOrdinal(entry.data(), static_cast<int>(name.size()), name.data(),
                              static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
}

// A folder as an entry of the search path: in double quotes when it holds the separator ";".
std::wstring SearchPathEntry(const std::wstring& folder) {
  return folder.find(L';') == std::wstring::npos ? folder : L"\"" + folder + L"\"";
}

}  // namespace

std::vector<wchar_t> ConsoleEnvironment(const std::wstring& currentDirectory,
                                        const std::wstring& emulatorEnd) {
  std::vector<std::wstring> entries;
  std::wstring path;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
      const std::wstring text = entry;
      if (Sets(text, L"PATH")) {
        path = text.substr(5);
      } else if (!Sets(text, L"ERRORLEVEL") && !Sets(text, L"NoDefaultCurrentDirectoryInExePath") &&
                 !Sets(text, kEmulatorEndVariable)) {
        entries.push_back(text);
      }
    }
    FreeEnvironmentStringsW(block);
  }
  if (!path.empty() && path.back() != L';') path += L';';
  entries.push_back(L"PATH=" + path + SearchPathEntry(currentDirectory));
  entries.push_back(L"NoDefaultCurrentDirectoryInExePath=1");
  entries.push_back(std::wstring(kEmulatorEndVariable) + L"=" + emulatorEnd);
  // The block is sorted by name, as the system keeps it; entries such as "=C:=C:\games" first.
  std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
  });
  std::vector<wchar_t> block;
  for (const std::wstring& entry : entries) {
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(L'\0');
  }
  block.push_back(L'\0');
  return block;
}

}  // namespace kobalnch
