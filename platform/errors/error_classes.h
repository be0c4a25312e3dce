// The error classes of the program. Every failure the user must hear of is one of these; the
// application's error report shows its message.
#pragma once

#include <stdexcept>
#include <string>

namespace kobalnch {

// Base of all the program's errors; what() is the exact message the user sees.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A file could not be created or opened for writing: "Cannot create file %s".
class EFCreateError : public Exception {
 public:
  explicit EFCreateError(const std::string& fileName)
      : Exception("Cannot create file " + fileName) {}
};

// The folder or its medium refuses new files (no write permission, a read-only medium), while
// nothing of the file's own name stands in the way: the file may be written elsewhere instead.
class EFolderRefusesWriting : public EFCreateError {
 public:
  using EFCreateError::EFCreateError;
};

// A write to an open file failed or fell short: "Stream write error".
class EWriteError : public Exception {
 public:
  EWriteError() : Exception("Stream write error") {}
};

// The system refused a drive, directory or file operation; carries the error number of the
// message table (2 "File not found", 3 "Invalid filename", ...).
class EInOutError : public Exception {
 public:
  EInOutError(int errorCode, const std::string& message) : Exception(message), code_(errorCode) {}
  int ErrorCode() const { return code_; }

 private:
  int code_;
};

// The volume of the folder shown has been taken away (a stick pulled, a mount let go lazily):
// the folder can no longer be reached by any path.
class EVolumeGone : public Exception {
 public:
  EVolumeGone() : Exception("the folder's volume has gone") {}
};

// A folder holds more entries than one reading takes (a broken volume whose listing never
// ends): its lists show what was read.
class EListingCutShort : public Exception {
 public:
  EListingCutShort()
      : Exception("The folder holds more entries than can be listed: only the first are shown") {}
};

// A file name that no quoting can carry to the emulator unchanged.
class EFileNameError : public Exception {
 public:
  using Exception::Exception;
};

// The emulator's name: the program that the command line starts, as every message names it.
inline constexpr const char* kEmulatorName = "Ko-Ba!";

// A launch that could not start the emulator, or whose emulator ended with a failure.
class ELaunchError : public Exception {
 public:
  using Exception::Exception;
};

// "Ko-Ba! could not be started: WHY": a launch whose request the system could not make.
inline ELaunchError NotStartedError(const std::string& why) {
  return ELaunchError(std::string(kEmulatorName) + " could not be started: " + why);
}

// The Command box did not give back the command line exactly as it was put there.
class ECommandBoxError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace kobalnch
