// Windows: a folder held by a directory handle (FILE_FLAG_BACKUP_SEMANTICS). The system makes a
// folder current by its path only, so the current directory is set from the handle's present
// path and checked, by the volume's serial number and the folder's file id, to be the folder
// held: a rename between the two look-ups is caught and the path asked again.
#include <windows.h>

#include <utility>

#include "platform/errors/io_error_table.h"
#include "platform/folders/folder_descriptor.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

namespace {

// How often entering a folder asks its path again when the folder moved meanwhile.
constexpr int kEnterAttempts = 4;

[[noreturn]] void Refused(DWORD error) { throw WindowsInOutError(error, IoTarget::Directory); }
[[noreturn]] void Refused() { Refused(GetLastError()); }

HANDLE HandleOf(const FolderDescriptor& folder) { return static_cast<HANDLE>(folder.Get()); }

HANDLE OpenDirectoryHandle(const std::wstring& path, DWORD access) {
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

BY_HANDLE_FILE_INFORMATION Information(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) Refused();
  return information;
}

// Opens `path` as a folder. A folder that may be entered but not listed is opened too, without
// the right to list it: it is entered with an empty list, as the system lets it.
FolderDescriptor OpenDirectory(const std::wstring& path) {
  HANDLE handle = OpenDirectoryHandle(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    handle = OpenDirectoryHandle(path, FILE_READ_ATTRIBUTES);
  }
  if (handle == INVALID_HANDLE_VALUE) Refused();
  FolderDescriptor folder(handle);
  if (!(Information(handle).dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) Refused(ERROR_DIRECTORY);
  return folder;
}

bool SameFolder(HANDLE a, HANDLE b) {
  const BY_HANDLE_FILE_INFORMATION x = Information(a), y = Information(b);
  return x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

// The handle's present path as the system writes it, without the "\\?\" that the system puts
// before it ("\\?\C:\games" is "C:\games", "\\?\UNC\server\share" is "\\server\share").
std::wstring PresentPath(HANDLE handle) {
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), kFlags);
    if (length == 0) Refused();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length);  // the size asked for, its terminating null included
  }
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
  if (path.starts_with(L"\\\\?\\")) return path.substr(4);
  return path;
}

// `path` as CreateFileW takes it at any length: an absolute path longer than the system's
// classic limit gets the "\\?\" form (which the system takes as it stands).
std::wstring LongForm(const std::wstring& path) {
  if (path.size() < MAX_PATH || path.starts_with(L"\\\\")) return path;
  const bool drivePath = path.size() > 2 && path[1] == L':' && path[2] == L'\\';
  return drivePath ? L"\\\\?\\" + path : path;
}

}  // namespace

FolderDescriptor::~FolderDescriptor() {
  if (IsOpen()) CloseHandle(HandleOf(*this));
}

FolderDescriptor::FolderDescriptor(FolderDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, kNoFolder)) {}

FolderDescriptor& FolderDescriptor::operator=(FolderDescriptor&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) CloseHandle(HandleOf(*this));
    descriptor_ = std::exchange(other.descriptor_, kNoFolder);
  }
  return *this;
}

FolderDescriptor OpenFolder(const std::string& path) {
  if (path.empty()) Refused(ERROR_PATH_NOT_FOUND);
  return OpenDirectory(LongForm(Widen(path)));
}

FolderDescriptor ReopenFolder(const FolderDescriptor& folder) {
  for (int attempt = 0; attempt < kEnterAttempts; ++attempt) {
    FolderDescriptor reopened = OpenDirectory(LongForm(PresentPath(HandleOf(folder))));
    if (SameFolder(HandleOf(reopened), HandleOf(folder))) return reopened;
  }
  Refused(ERROR_PATH_NOT_FOUND);
}

std::string FolderPath(const FolderDescriptor& folder) {
  return Narrow(PresentPath(HandleOf(folder)));
}

std::string VerifiedFolderPath(const FolderDescriptor& folder) {
  // The path read from the handle, opened and checked to be this very folder: a rename between
  // the two is seen and the path asked again.
  for (int attempt = 0; attempt < kEnterAttempts; ++attempt) {
    const std::wstring path = PresentPath(HandleOf(folder));
    const FolderDescriptor named = OpenDirectory(LongForm(path));
    if (SameFolder(HandleOf(named), HandleOf(folder))) return Narrow(path);
  }
  Refused(ERROR_PATH_NOT_FOUND);
}

bool VolumeGone(const FolderDescriptor&) {
  // A volume that a handle holds a folder on is not taken away unnoticed: a forced removal makes
  // every later call on the handle fail, and that failure is reported where it is met.
  return false;
}

void CheckEnterable(const FolderDescriptor& folder) {
  // The folder's volume answers and the folder is one still.
  if (!(Information(HandleOf(folder)).dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Refused(ERROR_DIRECTORY);
  }
}

void EnterFolder(const FolderDescriptor& folder) {
  // A refusal leaves the current directory where it was, even after entering another folder
  // that had taken the held folder's path.
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring before(size, L'\0');
  before.resize(GetCurrentDirectoryW(size, before.data()));
  for (int attempt = 0; attempt < kEnterAttempts; ++attempt) {
    if (!SetCurrentDirectoryW(PresentPath(HandleOf(folder)).c_str())) Refused();
    const FolderDescriptor entered = OpenDirectory(L".");
    if (SameFolder(HandleOf(entered), HandleOf(folder))) return;
  }
  SetCurrentDirectoryW(before.c_str());
  Refused(ERROR_PATH_NOT_FOUND);
}

}  // namespace kobalnch
