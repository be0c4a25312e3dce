#include "platform/errors/io_error_table.h"

#include <cerrno>

namespace kobalnch {

std::string InOutErrorMessage(int errorCode) {
  switch (errorCode) {
    case ioFileNotFound:
      return "File not found";
    case ioInvalidFilename:
      return "Invalid filename";
    case ioTooManyOpenFiles:
      return "Too many open files";
    case ioAccessDenied:
      return "File access denied";
    case ioInvalidDrive:
      return "Invalid drive";
    case ioReadBeyondEnd:
      return "Read beyond end of file";
    case ioDiskFull:
      return "Disk full";
    case ioInvalidNumericInput:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(errorCode);
  }
}

int TableErrorCode(int systemError, IoTarget target) {
  switch (systemError) {
    case ENOENT:
      return target == IoTarget::Directory ? ioInvalidFilename : ioFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return ioInvalidFilename;
    case EMFILE:
    case ENFILE:
      return ioTooManyOpenFiles;
    case EACCES:
    case EPERM:
      return ioAccessDenied;
    case ENODEV:
    case ENXIO:
      return ioInvalidDrive;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return ioDiskFull;
    default:
      return 0;
  }
}

EInOutError InOutError(int systemError, IoTarget target) {
  const int code = TableErrorCode(systemError, target);
  if (code == 0) return EInOutError(systemError, "I/O error " + std::to_string(systemError));
  return EInOutError(code, InOutErrorMessage(code));
}

}  // namespace kobalnch
