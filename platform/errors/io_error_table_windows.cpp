// Windows: the system's error codes (GetLastError) onto the message table, through the error
// numbers (errno) that the table is written in.
#include <windows.h>

#include <cerrno>

#include "platform/errors/io_error_table.h"

namespace kobalnch {

namespace {

// The error number that stands for `windowsError`; 0 for a code the table has no entry for.
int ErrorNumberOf(unsigned long windowsError) {
  switch (windowsError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_UNRECOGNIZED_VOLUME:
      return ENODEV;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return 0;
  }
}

}  // namespace

EInOutError WindowsInOutError(unsigned long windowsError, IoTarget target) {
  const int number = ErrorNumberOf(windowsError);
  if (number != 0) return InOutError(number, target);
  const int code = static_cast<int>(windowsError);
  return EInOutError(code, "I/O error " + std::to_string(code));
}

}  // namespace kobalnch
