// Windows: the current directory read with a buffer of the length the system reports, at any
// length (past MAX_PATH too); it is changed through the C run time's wide call, which sets errno
// from the system's error. Names ignore case, and the browser shows them in lower case.
#include <direct.h>
#include <windows.h>

#include <cerrno>
#include <vector>

#include "platform/errors/io_error_table.h"
#include "platform/folders/current_directory.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

namespace {

// The errno of a failed GetCurrentDirectoryW, for the message table.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

}  // namespace

std::string CurrentDirectory() {
  // Asked again while it grows: another thread may change the directory between two calls.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) throw InOutError(ErrnoOf(GetLastError()), IoTarget::Directory);
    if (length < buffer.size()) return Narrow(buffer.data(), static_cast<int>(length));
    buffer.resize(length + 1);
  }
}

void ChangeDirectory(const std::string& directory) {
  if (_wchdir(Widen(directory).c_str()) != 0) throw InOutError(errno, IoTarget::Directory);
}

bool FileSystemIgnoresCase() { return true; }

bool SamePath(const std::string& a, const std::string& b) {
  const std::wstring x = Widen(a), y = Widen(b);
  return CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(),
                              static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
}

std::string ShownCase(const std::string& text) {
  std::wstring wide = Widen(text);
  if (!wide.empty()) CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return Narrow(wide);
}

}  // namespace kobalnch
