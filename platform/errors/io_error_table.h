// Turns the system's error numbers into the input/output errors the user sees.
#pragma once

#include "platform/errors/error_classes.h"

namespace kobalnch {

// The error numbers of the message table.
enum IoErrorCode : int {
  ioFileNotFound = 2,
  ioInvalidFilename = 3,
  ioTooManyOpenFiles = 4,
  ioAccessDenied = 5,
  ioInvalidDrive = 15,
  ioReadBeyondEnd = 100,
  ioDiskFull = 101,
  ioInvalidNumericInput = 106,
};

// What kind of operation failed: a missing name means "file not found" for a file, but "path
// not found" (reported as "Invalid filename") when a directory is to be entered.
enum class IoTarget { File, Directory };

// The message for an error number of the table; any other number reads "I/O error %d".
std::string InOutErrorMessage(int errorCode);

// Maps a system error number (errno) onto the table; 0 when the table has no entry for it. The
// errors met here are those of reading and entering folders; a folder that takes no new file (a
// read-only medium) is told by the batch file's writer, as EFolderRefusesWriting.
int TableErrorCode(int systemError, IoTarget target);

// The error to raise for a refused operation: the table's number and message where it has one,
// otherwise "I/O error %d" with the system's own number.
EInOutError InOutError(int systemError, IoTarget target);

#ifdef _WIN32
// The same for a Windows error code (GetLastError): "I/O error %d" with the Windows code where
// the table has no entry for it.
EInOutError WindowsInOutError(unsigned long windowsError, IoTarget target);
#endif

}  // namespace kobalnch
