#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/directory_listing.h"

namespace kobalnch {

namespace {

enum class Wanted { OrdinaryFile, Directory };

// The entry's type from the directory itself where the file system reports it; a stat only for
// symbolic links (followed) and file systems that report no type.
bool IsWanted(DIR* dir, const dirent* entry, Wanted wanted) {
  const unsigned char type = entry->d_type;
  if (type == DT_REG) return wanted == Wanted::OrdinaryFile;
  if (type == DT_DIR) return wanted == Wanted::Directory;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  struct stat status;
  if (fstatat(dirfd(dir), entry->d_name, &status, 0) != 0) return false;  // dangling link
  return wanted == Wanted::OrdinaryFile ? S_ISREG(status.st_mode) : S_ISDIR(status.st_mode);
}

template <typename Accept>
NameList ListEntries(const std::string& directory, Wanted wanted, Accept accept) {
  NameList names;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return names;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) break;
    const char* name = entry->d_name;
    if (name[0] == '.') continue;  // ".", ".." and hidden entries
    const std::string_view view(name, std::strlen(name));
    if (accept(view) && IsWanted(dir, entry, wanted)) names.Add(view);
  }
  const bool failed = errno != 0;
  closedir(dir);
  if (failed) names.Clear();  // a listing cut short is no listing
  names.SortCaseBlind();
  return names;
}

}  // namespace

NameList ListMatchingFiles(const std::string& directory, const WildcardMask& mask) {
  return ListEntries(directory, Wanted::OrdinaryFile,
                     [&mask](std::string_view name) { return mask.Matches(name); });
}

NameList ListSubDirectories(const std::string& directory) {
  return ListEntries(directory, Wanted::Directory, [](std::string_view) { return true; });
}

}  // namespace kobalnch
