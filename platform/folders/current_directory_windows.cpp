// Windows: the current directory through the C run time's wide calls, which set errno from
// the system's error; names ignore case, and the browser shows them in lower case.
#include <direct.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors/io_error_table.h"
#include "platform/folders/current_directory.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

std::string CurrentDirectory() {
  wchar_t* directory = _wgetcwd(nullptr, 0);
  if (directory == nullptr) throw InOutError(errno, IoTarget::Directory);
  const std::string utf8 = Narrow(directory, static_cast<int>(wcslen(directory)));
  std::free(directory);
  return utf8;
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
