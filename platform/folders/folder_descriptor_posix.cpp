#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/errors/error_classes.h"

#include "platform/errors/io_error_table.h"
#include "platform/folders/folder_descriptor.h"

namespace kobalnch {

namespace {

[[noreturn]] void Refused() { throw InOutError(errno, IoTarget::Directory); }

FolderDescriptor Opened(int descriptor) {
  if (descriptor < 0) Refused();
  return FolderDescriptor(descriptor);
}

}  // namespace

FolderDescriptor::~FolderDescriptor() {
  if (IsOpen()) close(descriptor_);
}

FolderDescriptor::FolderDescriptor(FolderDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, kNoFolder)) {}

FolderDescriptor& FolderDescriptor::operator=(FolderDescriptor&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, kNoFolder);
  }
  return *this;
}

FolderDescriptor OpenFolder(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    Refused();
  }
  // A folder that may be entered but not listed is opened too (O_PATH): it is entered with an
  // empty list, as the system lets it.
  return Opened(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

FolderDescriptor ReopenFolder(const FolderDescriptor& folder) {
  return Opened(openat(folder.Get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

std::string FolderPath(const FolderDescriptor& folder) {
  // The kernel's own record of where the descriptor points; it asks no volume.
  const std::string link = "/proc/self/fd/" + std::to_string(folder.Get());
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) Refused();
    if (static_cast<std::size_t>(length) < buffer.size()) {
      std::string path(buffer.data(), static_cast<std::size_t>(length));
      // A folder removed while it was open has a path no longer.
      struct stat status;
      const bool removed =
          path.ends_with(" (deleted)") && fstat(folder.Get(), &status) == 0 && status.st_nlink == 0;
      if (removed || !path.starts_with('/')) {
        errno = ENOENT;
        Refused();
      }
      return path;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string VerifiedFolderPath(const FolderDescriptor& folder) {
  struct stat held;
  if (fstat(folder.Get(), &held) != 0) Refused();
  // A rename between the two questions moves the path on: asked again, it is seen. Only a
  // folder renamed faster than it can be asked about is refused.
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string path = FolderPath(folder);
    if (VolumeGone(folder)) throw EVolumeGone();
    struct stat named;
    if (stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      return path;
    }
  }
  errno = ENOENT;  // the path names another folder, or none
  Refused();
}

bool VolumeGone(const FolderDescriptor& folder) {
  // The kernel's records of this process: the descriptor's mount, and the mounts this process
  // sees; neither asks the volume. A mount let go lazily is no longer among them.
  std::ifstream info("/proc/self/fdinfo/" + std::to_string(folder.Get()));
  std::string key;
  std::string mountId;
  while (info >> key && key != "mnt_id:") info.ignore(4096, '\n');
  if (!(info >> mountId)) return false;  // a kernel that does not tell: taken as mounted
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mounts, line)) {
    if (line.compare(0, mountId.size() + 1, mountId + " ") == 0) return false;
  }
  return true;
}

void CheckEnterable(const FolderDescriptor& folder) {
  if (faccessat(folder.Get(), ".", X_OK, 0) != 0) Refused();
}

void EnterFolder(const FolderDescriptor& folder) {
  if (fchdir(folder.Get()) != 0) Refused();
}

}  // namespace kobalnch
