// Windows: FindFirstFileEx with large fetches, or for a folder held open the directory
// information of its handle; the entry's attributes come with its name, so nothing is looked up
// per file.
#include <windows.h>

#include <cwchar>
#include <vector>

#include "platform/folders/directory_walk.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

namespace {

class WindowsEntry final : public WalkedEntry {
 public:
  WindowsEntry(const wchar_t* name, int length, DWORD attributes)
      : attributes_(attributes), name_(Narrow(name, length)) {}

  std::string_view Name() const override { return name_; }

  EntryKind Kind() const override {
    const DWORD attributes = attributes_;
    if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE)) {
      return EntryKind::Other;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Directory : EntryKind::OrdinaryFile;
  }

 private:
  DWORD attributes_;
  std::string name_;
};

bool IsDotOrDotDot(const wchar_t* name, std::size_t length) {
  return (length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.');
}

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
    const std::size_t length = std::wcslen(name);
    if (IsDotOrDotDot(name, length)) continue;
    if (!visit(WindowsEntry(name, static_cast<int>(length), entry.dwFileAttributes))) {
      end = WalkEnd::Stopped;
      break;
    }
  } while (FindNextFileW(search, &entry));
  if (end == WalkEnd::Complete && GetLastError() != ERROR_NO_MORE_FILES) end = WalkEnd::Failed;
  FindClose(search);
  return end;
}

WalkEnd WalkFolder(NativeFolder folder, const EntryVisit& visit) {
  // The handle's listing starts again from its first entry; entries come many to a call.
  std::vector<unsigned char> buffer(64 * 1024);
  FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
  for (;;) {
    if (!GetFileInformationByHandleEx(static_cast<HANDLE>(folder), request, buffer.data(),
                                      static_cast<DWORD>(buffer.size()))) {
      return GetLastError() == ERROR_NO_MORE_FILES ? WalkEnd::Complete : WalkEnd::Failed;
    }
    request = FileIdBothDirectoryInfo;
    for (std::size_t offset = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + offset);
      const std::size_t length = entry->FileNameLength / sizeof(wchar_t);
      if (!IsDotOrDotDot(entry->FileName, length) &&
          !visit(WindowsEntry(entry->FileName, static_cast<int>(length), entry->FileAttributes))) {
        return WalkEnd::Stopped;
      }
      if (entry->NextEntryOffset == 0) break;
      offset += entry->NextEntryOffset;
    }
  }
}

}  // namespace kobalnch
