// Windows: FindFirstFileEx with large fetches; the entry's attributes come with its name, so
// nothing is looked up per file.
#include <windows.h>

#include <cwchar>

#include "platform/directory_listing.h"
#include "platform/utf16_windows.h"

namespace kobalnch {

namespace {

enum class Wanted { OrdinaryFile, Directory };

bool IsWanted(const WIN32_FIND_DATAW& entry, Wanted wanted) {
  const DWORD attributes = entry.dwFileAttributes;
  if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE)) {
    return false;
  }
  const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return wanted == Wanted::Directory ? directory : !directory;
}

template <typename Accept>
NameList ListEntries(const std::string& directory, Wanted wanted, Accept accept) {
  NameList names;
  std::wstring pattern = Widen(directory);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (entry.cFileName[0] == L'.') continue;  // ".", ".."
    if (!IsWanted(entry, wanted)) continue;
    const std::string name =
        Narrow(entry.cFileName, static_cast<int>(std::wcslen(entry.cFileName)));
    if (accept(name)) names.Add(name);
  } while (FindNextFileW(search, &entry));
  const bool failed = GetLastError() != ERROR_NO_MORE_FILES;
  FindClose(search);
  if (failed) names.Clear();  // a listing cut short is no listing
  names.SortCaseBlind();
  return names;
}

}  // namespace

NameList ListMatchingFiles(const std::string& directory, const WildcardMask& mask) {
  return ListEntries(directory, Wanted::OrdinaryFile,
                     [&mask](std::string_view name) { return mask.Matches(name); });
}

NameList ListSubDirectories(const std::string& directory) {
  return ListEntries(directory, Wanted::Directory, [](std::string_view) { return true; });
}

}  // namespace kobalnch
