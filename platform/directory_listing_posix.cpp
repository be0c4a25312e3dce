// POSIX: readdir; the entry's type comes from the directory itself where the file system
// reports it, and a stat is made only for symbolic links and entries of unknown type.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/directory_walk.h"

namespace kobalnch {

namespace {

class PosixEntry final : public WalkedEntry {
 public:
  PosixEntry(DIR* dir, const dirent* entry)
      : dir_(dir), entry_(entry), name_(entry->d_name, std::strlen(entry->d_name)) {}

  std::string_view Name() const override { return name_; }

  EntryKind Kind() const override {
    const unsigned char type = entry_->d_type;
    if (type == DT_REG) return EntryKind::OrdinaryFile;
    if (type == DT_DIR) return EntryKind::Directory;
    if (type != DT_LNK && type != DT_UNKNOWN) return EntryKind::Other;
    struct stat status;
    if (fstatat(dirfd(dir_), entry_->d_name, &status, 0) != 0) return EntryKind::Other;
    if (S_ISREG(status.st_mode)) return EntryKind::OrdinaryFile;
    return S_ISDIR(status.st_mode) ? EntryKind::Directory : EntryKind::Other;
  }

 private:
  DIR* dir_;
  const dirent* entry_;
  std::string_view name_;
};

}  // namespace

WalkEnd WalkDirectory(const std::string& directory,
                      const std::function<bool(const WalkedEntry&)>& visit) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return WalkEnd::Failed;
  WalkEnd end = WalkEnd::Complete;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) end = WalkEnd::Failed;
      break;
    }
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    if (!visit(PosixEntry(dir, entry))) {
      end = WalkEnd::Stopped;
      break;
    }
  }
  closedir(dir);
  return end;
}

}  // namespace kobalnch
