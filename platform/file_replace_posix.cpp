// POSIX: a new file opened with O_EXCL beside the old one, written whole, then rename(2), which
// replaces the name in one step and never follows a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "platform/errors.h"
#include "platform/file_replace.h"

namespace kobalnch {

namespace {

// A name for the new file that no one is likely to use, hidden from the game list.
std::string TemporaryName(const std::string& fileName) {
  static std::mt19937_64 generator{std::random_device{}()};
  return "." + fileName + "." + std::to_string(::getpid()) + "." +
         std::to_string(generator() % 1000000000u) + ".tmp";
}

// Whether the old file refuses to be replaced as a read-only file: no write permission for this
// user, or none for anyone (root passes every permission check, but a file marked read-only for
// all is still one the user meant to keep).
bool ReadOnlyFile(const std::string& fileName, const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return false;
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::access(fileName.c_str(), W_OK) != 0 && errno == EACCES;
}

bool WriteAll(int descriptor, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Ends the writing and returns a descriptor that reads the written file, or -1 when the file
// system reports a failed write at close. A read-only descriptor of its own where the system
// lets the file be opened again through its descriptor (never by name), else the writing one,
// rewound.
int ReadingDescriptor(int written) {
#ifdef __linux__
  const std::string self = "/proc/self/fd/" + std::to_string(written);
  const int reading = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
  if (reading >= 0) {
    if (::close(written) == 0) return reading;
    ::close(reading);
    return -1;
  }
#endif
  ::lseek(written, 0, SEEK_SET);
  return written;
}

}  // namespace

WrittenFile::~WrittenFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

WrittenFile::WrittenFile(WrittenFile&& other) noexcept
    : name_(std::move(other.name_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

WrittenFile WriteFileAnew(const std::string& fileName, const std::string& bytes) {
  struct stat old {};
  if (::lstat(fileName.c_str(), &old) == 0 &&
      (S_ISDIR(old.st_mode) || ReadOnlyFile(fileName, old))) {
    throw EFCreateError(fileName);
  }
  std::string temporary;
  int descriptor = -1;
  do {
    temporary = TemporaryName(fileName);
    descriptor =
        ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (descriptor < 0 && (errno == EEXIST || errno == EINTR));
  if (descriptor < 0) throw EFCreateError(fileName);

  if (!WriteAll(descriptor, bytes)) {
    ::close(descriptor);
    ::unlink(temporary.c_str());
    throw EWriteError();
  }
  WrittenFile written(fileName, ReadingDescriptor(descriptor));
  if (written.Descriptor() < 0) {
    ::unlink(temporary.c_str());
    throw EWriteError();
  }
  if (::rename(temporary.c_str(), fileName.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw EFCreateError(fileName);
  }
  return written;
}

}  // namespace kobalnch
