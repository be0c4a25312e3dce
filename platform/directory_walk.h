// The one part of reading a directory that differs between systems: walking its entries. The
// choice of entries and their order are the same everywhere (directory_listing.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kobalnch {

enum class EntryKind { OrdinaryFile, Directory, Other };

// One entry met on the walk. Its kind may need a look-up on the disk (a symbolic link, a file
// system that reports no types), so it is asked for only when the name is wanted.
class WalkedEntry {
 public:
  virtual std::string_view Name() const = 0;
  // What the entry is; a symbolic link counts as what it points to, a dangling one as Other,
  // and an entry the system hides (hidden, system or device entries on Windows) as Other too.
  virtual EntryKind Kind() const = 0;

 protected:
  ~WalkedEntry() = default;
};

enum class WalkEnd { Complete, Failed, Stopped };

// Calls `visit` for every entry of `directory` but "." and ".."; stops early when `visit`
// returns false. Failed: the directory could not be opened or read to its end.
WalkEnd WalkDirectory(const std::string& directory,
                      const std::function<bool(const WalkedEntry&)>& visit);

}  // namespace kobalnch
