// Windows: FindFirstFileEx with large fetches; the entry's attributes come with its name, so
// nothing is looked up per file.
#include <windows.h>

#include <cwchar>

#include "platform/folders/directory_walk.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

namespace {

class WindowsEntry final : public WalkedEntry {
 public:
  explicit WindowsEntry(const WIN32_FIND_DATAW& entry)
      : entry_(entry),
        name_(Narrow(entry.cFileName, static_cast<int>(std::wcslen(entry.cFileName)))) {}

  std::string_view Name() const override { return name_; }

  EntryKind Kind() const override {
    const DWORD attributes = entry_.dwFileAttributes;
    if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE)) {
      return EntryKind::Other;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Directory : EntryKind::OrdinaryFile;
  }

 private:
  const WIN32_FIND_DATAW& entry_;
  std::string name_;
};

}  // namespace

WalkEnd WalkDirectory(const std::string& directory,
                      const std::function<bool(const WalkedEntry&)>& visit) {
  std::wstring pattern = Widen(directory);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return WalkEnd::Failed;
  WalkEnd end = WalkEnd::Complete;
  do {
    const wchar_t* name = entry.cFileName;
    if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'))) continue;
    if (!visit(WindowsEntry(entry))) {
      end = WalkEnd::Stopped;
      break;
    }
  } while (FindNextFileW(search, &entry));
  if (end == WalkEnd::Complete && GetLastError() != ERROR_NO_MORE_FILES) end = WalkEnd::Failed;
  FindClose(search);
  return end;
}

}  // namespace kobalnch
