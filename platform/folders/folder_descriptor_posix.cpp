#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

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

void CheckEnterable(const FolderDescriptor& folder) {
  if (faccessat(folder.Get(), ".", X_OK, 0) != 0) Refused();
}

void EnterFolder(const FolderDescriptor& folder) {
  if (fchdir(folder.Get()) != 0) Refused();
}

}  // namespace kobalnch
