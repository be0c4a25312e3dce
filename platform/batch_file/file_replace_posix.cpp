// POSIX: a new file opened with O_EXCL beside the old one, in the folder's own descriptor,
// written whole, then renameat(2), which replaces the name in one step and never follows a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>

#include "platform/batch_file/file_replace.h"
#include "platform/errors/error_classes.h"
#include "platform/folders/folder_descriptor.h"
#include "platform/folders/fresh_names.h"

namespace kobalnch {

namespace {

// The private folder's name in the runtime or cache folder.
constexpr const char* kPrivateFolderName = "kobalnch";

// A name for the new file beside `fileName` that no one is likely to use, hidden from the game
// list.
std::string TemporaryName(const std::string& fileName) {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  const auto slash = fileName.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  return folder + "." + name + "." + std::to_string(::getpid()) + "." +
         std::to_string(generator() % 1000000000u) + ".tmp";
}

// Whether the old file refuses to be replaced as a read-only file: no write permission for this
// user, or none for anyone (root passes every permission check, but a file marked read-only for
// all is still one the user meant to keep).
bool ReadOnlyFile(int folder, const std::string& fileName, const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return false;
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(folder, fileName.c_str(), W_OK, 0) != 0 && errno == EACCES;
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

// Gives the new file its owner's write bit where the umask took it (0222): else the program's
// own go.Bat would be read-only, and the next Run would refuse it. A volume that keeps no modes
// (a FAT stick) refuses the change and gives its files the bits of its own mount options, so
// a refusal here changes nothing the next Run meets.
void KeepOwnerWriteBit(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && (status.st_mode & S_IWUSR) == 0) {
    (void)::fchmod(descriptor, (status.st_mode & 07777) | S_IWUSR);
  }
}

// The rule of WriteFileAnew, with `fileName` relative to the folder `folder` (or AT_FDCWD).
void WriteAnewIn(int folder, const std::string& fileName, const std::string& bytes) {
  // The folder decides first: a folder that takes no new file sends the file elsewhere,
  // whatever stands at its name there.
  std::string temporary;
  int descriptor = -1;
  int error = 0;
  for (int attempt = 0; descriptor < 0 && attempt < kNameAttempts; ++attempt) {
    temporary = TemporaryName(fileName);
    descriptor = ::openat(folder, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    error = errno;
    if (descriptor < 0 && error != EEXIST && error != EINTR) break;
  }
  if (descriptor < 0) {
    if (FolderRefuses(error)) throw EFolderRefusesWriting(fileName);
    throw EFCreateError(fileName);
  }
  const auto discard = [&] { ::unlinkat(folder, temporary.c_str(), 0); };
  struct stat old {};
  if (::fstatat(folder, fileName.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
      (S_ISDIR(old.st_mode) || ReadOnlyFile(folder, fileName, old))) {
    ::close(descriptor);
    discard();
    throw EFCreateError(fileName);
  }
  KeepOwnerWriteBit(descriptor);
  // A file system may report a failed write only when the file is closed.
  const bool written = WriteAll(descriptor, bytes);
  if (::close(descriptor) != 0 || !written) {
    discard();
    throw EWriteError();
  }
  if (::renameat(folder, temporary.c_str(), folder, fileName.c_str()) != 0) {
    discard();
    throw EFCreateError(fileName);
  }
}

// `name` in `at` opened as a folder when it is one itself (not a link), of this user's, with
// every bit of `needed` and none of `forbidden` set in its mode; nothing otherwise.
std::optional<FolderDescriptor> OwnFolder(int at, const std::string& name, mode_t needed,
                                          mode_t forbidden) {
  FolderDescriptor folder(
      ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (!folder.IsOpen() || ::fstat(folder.Get(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != ::geteuid() || (status.st_mode & needed) != needed ||
      (status.st_mode & forbidden) != 0) {
    return std::nullopt;
  }
  return folder;
}

// Makes the folder `name` in `at` for this user alone, unless it stands there already; one made
// here gets its owner's bits whatever the umask. What stands there afterwards is checked by
// OwnFolder, which refuses a folder that lacks them.
void MakeOwnFolder(int at, const std::string& name) {
  if (::mkdirat(at, name.c_str(), 0700) != 0) return;
  if (::fchmodat(at, name.c_str(), 0700, 0) != 0) return;
}

// The private folder, held by the descriptor through which it was checked.
struct PrivateFolder {
  FolderDescriptor folder;
  std::string path;
};

// kobalnch/ in the folder `base` (absolute), made when missing, when `base` is this user's with
// none of `baseForbidden` set and kobalnch/ is a folder of this user's alone.
std::optional<PrivateFolder> PrivateFolderIn(const std::string& base, mode_t baseForbidden) {
  std::optional<FolderDescriptor> baseFolder = OwnFolder(AT_FDCWD, base, 0, baseForbidden);
  if (!baseFolder) return std::nullopt;
  MakeOwnFolder(baseFolder->Get(), kPrivateFolderName);
  std::optional<FolderDescriptor> own =
      OwnFolder(baseFolder->Get(), kPrivateFolderName, S_IRWXU, S_IRWXG | S_IRWXO);
  if (!own) return std::nullopt;
  return PrivateFolder{std::move(*own), base + "/" + kPrivateFolderName};
}

// The runtime folder when it is this user's alone (not a stale path, another user's after su,
// a shared folder or a link); else the cache folder, which may be readable by others but
// writable by this user alone. Throws EFCreateError naming the file in the last folder tried.
PrivateFolder OpenPrivateFolder(const std::string& fileName) {
  std::string tried;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    if (auto folder = PrivateFolderIn(runtime, S_IRWXG | S_IRWXO)) return std::move(*folder);
    tried = runtime;
  }
  std::string cache;
  if (const char* home = std::getenv("XDG_CACHE_HOME"); home != nullptr && *home == '/') {
    cache = home;
  } else if (const char* user = std::getenv("HOME"); user != nullptr && *user == '/') {
    cache = std::string(user) + "/.cache";
    MakeOwnFolder(AT_FDCWD, cache);  // the cache folder may not exist yet; checked below
  }
  if (!cache.empty()) {
    if (auto folder = PrivateFolderIn(cache, S_IWGRP | S_IWOTH)) return std::move(*folder);
    tried = cache;
  }
  if (tried.empty()) throw EFCreateError(fileName);
  throw EFCreateError(tried + "/" + kPrivateFolderName + "/" + fileName);
}

}  // namespace

void WriteFileAnew(const LaunchFolder& folder, const std::string& fileName,
                   const std::string& bytes) {
  WriteAnewIn(folder.held != nullptr ? folder.held->Get() : AT_FDCWD, fileName, bytes);
}

void WriteFileAnew(const std::string& fileName, const std::string& bytes) {
  WriteAnewIn(AT_FDCWD, fileName, bytes);
}

std::string PrivateBatchFolder(const std::string& fileName) {
  return OpenPrivateFolder(fileName).path;
}

std::string WriteFileInPrivateFolder(const std::string& fileName, const std::string& bytes) {
  const PrivateFolder place = OpenPrivateFolder(fileName);
  WriteAnewIn(place.folder.Get(), fileName, bytes);
  return place.path + "/" + fileName;
}

}  // namespace kobalnch
