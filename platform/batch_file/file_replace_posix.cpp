// POSIX: a new file opened with O_EXCL beside the old one, written whole, then rename(2), which
// replaces the name in one step and never follows a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include "platform/batch_file/file_replace.h"
#include "platform/errors/error_classes.h"

namespace kobalnch {

namespace {

// How many names a new file tries before the folder is taken to refuse it: a folder that
// answers "exists" to every name (a broken network or FUSE file system) must not hold the
// caller for ever.
constexpr int kNameAttempts = 100;

// A name for the new file beside `fileName` that no one is likely to use, hidden from the game
// list.
std::string TemporaryName(const std::string& fileName) {
  static std::mt19937_64 generator{std::random_device{}()};
  const auto slash = fileName.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  return folder + "." + name + "." + std::to_string(::getpid()) + "." +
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

// Whether a failed create says that the folder or its medium takes no new files at all.
bool FolderRefuses(int error) { return error == EACCES || error == EROFS || error == EPERM; }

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

}  // namespace

void WriteFileAnew(const std::string& fileName, const std::string& bytes) {
  struct stat old {};
  if (::lstat(fileName.c_str(), &old) == 0 &&
      (S_ISDIR(old.st_mode) || ReadOnlyFile(fileName, old))) {
    throw EFCreateError(fileName);
  }
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; descriptor < 0 && attempt < kNameAttempts; ++attempt) {
    temporary = TemporaryName(fileName);
    descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST && errno != EINTR) break;
  }
  if (descriptor < 0) {
    if (FolderRefuses(errno)) throw EFolderRefusesWriting(fileName);
    throw EFCreateError(fileName);
  }
  // A file system may report a failed write only when the file is closed.
  const bool written = WriteAll(descriptor, bytes);
  if (::close(descriptor) != 0 || !written) {
    ::unlink(temporary.c_str());
    throw EWriteError();
  }
  if (::rename(temporary.c_str(), fileName.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw EFCreateError(fileName);
  }
}

std::string PrivateBatchFolder(const std::string& fileName) {
  std::string base;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    base = runtime;
  } else if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
    base = cache;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    base = std::string(home) + "/.cache";
    ::mkdir(base.c_str(), 0700);  // the cache folder may not exist yet; checked below
  } else {
    throw EFCreateError(fileName);
  }
  const std::string folder = base + "/kobalnch";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw EFCreateError(fileName);
  // Only a folder of this user's that no one else may enter or write.
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != ::geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    throw EFCreateError(fileName);
  }
  return folder;
}

}  // namespace kobalnch
