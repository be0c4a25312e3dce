// Windows: a program is a file whose name is the program's with one of the extensions of
// PATHEXT, tried in PATHEXT's order in each folder, as the search path's own rule tries them.
#include <windows.h>

#include <vector>

#include "platform/start/program_search.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

namespace {

std::wstring Variable(const wchar_t* name, const wchar_t* unset) {
  const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
  if (length == 0) return unset;
  std::wstring value(length, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), length));
  return value;
}

// The entries of a list such as PATH: split at ";", each without the quotes that may enclose
// it, empty entries dropped.
std::vector<std::wstring> Entries(const std::wstring& list) {
  std::vector<std::wstring> entries;
  std::wstring entry;
  bool quoted = false;
  for (const wchar_t c : list + L";") {
    if (c == L'"') {
      quoted = !quoted;
    } else if (c == L';' && !quoted) {
      if (!entry.empty()) entries.push_back(entry);
      entry.clear();
    } else {
      entry += c;
    }
  }
  return entries;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::string SearchPath() { return Narrow(Variable(L"PATH", L"")); }

// The launch's folder is the current directory here, which the search's last entry names.
std::optional<std::string> FindProgram(const std::string& name, const LaunchFolder&) {
  const std::vector<std::wstring> extensions =
      Entries(Variable(L"PATHEXT", L".COM;.EXE;.BAT;.CMD"));
  std::vector<std::wstring> folders = Entries(Widen(SearchPath()));
  folders.push_back(L".");
  for (std::wstring folder : folders) {
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    for (const std::wstring& extension : extensions) {
      const std::wstring candidate = folder + Widen(name) + extension;
      if (IsFile(candidate)) return Narrow(candidate);
    }
  }
  return std::nullopt;
}

}  // namespace kobalnch
