// The one part of reading a directory that differs between systems: walking its entries. The
// choice of entries and their order are the same everywhere (directory_listing.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/folders/folder_descriptor.h"

namespace kobalnch {

// Link: a symbolic link met on the walk; the walk visits it once more after its other entries,
// as what it points to, asked with a deadline (a link into a volume that does not answer must
// not hold up the reading of its folder).
enum class EntryKind { OrdinaryFile, Directory, Link, Other };

// One entry met on the walk. Its kind may need a look-up on the disk (a file system that
// reports no types), so it is asked for only when the name is wanted.
class WalkedEntry {
 public:
  virtual std::string_view Name() const = 0;
  // What the entry is; a symbolic link whose target did not answer in time, a dangling one, and
  // an entry the system hides (hidden, system or device entries on Windows) count as Other.
  virtual EntryKind Kind() const = 0;

 protected:
  ~WalkedEntry() = default;
};

enum class WalkEnd { Complete, Failed, Stopped };

using EntryVisit = std::function<bool(const WalkedEntry&)>;

// Calls `visit` for every entry of `directory` but "." and ".."; stops early when `visit`
// returns false. Failed: the directory could not be opened or read to its end.
WalkEnd WalkDirectory(const std::string& directory, const EntryVisit& visit);

// The same for the folder open as `folder` (a descriptor or directory handle, which stays open;
// a descriptor also unmoved).
WalkEnd WalkFolder(NativeFolder folder, const EntryVisit& visit);

}  // namespace kobalnch
