// Reading a directory's entries for the file browser: one pass over the directory serves both
// lists, with no allocation per entry.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/folders/folder_descriptor.h"
#include "platform/folders/name_list.h"
#include "platform/folders/wildcard_mask.h"

namespace kobalnch {

// What one reading of a directory gives. Each list is sorted case-blind; one that was not asked
// for, or that could not be read, is empty.
struct DirectoryContents {
  // The ordinary files that match the mask. Left out: directories, hidden files (names starting
  // with "."), devices, pipes and sockets; a symbolic link counts as what it points to (as
  // nothing when that has not answered within a second).
  NameList matchingFiles;
  // The sub-directories, without "." and ".." and without hidden ones; a symbolic link to a
  // directory counts as one.
  NameList subDirectories;
  // The reading was stopped before its end (both lists are then empty).
  bool stopped = false;
  // The folder holds more than a reading takes (ListingBound): the lists hold what was read
  // up to there.
  bool cutShort = false;
};

// How much one reading takes at most: entries walked, and bytes of the names kept. Four times
// the largest folders met in use (3 million names), so that only a listing that never ends (a
// broken or hostile volume) reaches it; it then ends with what it has instead of growing
// without bound.
struct ListingBound {
  std::size_t entries = 12'000'000;
  std::size_t nameBytes = std::size_t{1} << 30;
};

// Reads `directory` once: the files matching `mask` when one is given, the sub-directories when
// `subDirectories` is set. Stops, giving empty lists, as soon as `stop` (when given) is set;
// ends early, keeping what it has (cutShort), past `bound`.
DirectoryContents ReadDirectory(const std::string& directory,
                                const std::optional<WildcardMask>& mask, bool subDirectories,
                                const std::atomic<bool>* stop = nullptr,
                                const ListingBound& bound = {});

// The same for the folder open as the descriptor (directory handle) `folder`, which stays open.
DirectoryContents ReadFolder(NativeFolder folder, const std::optional<WildcardMask>& mask,
                             bool subDirectories, const std::atomic<bool>* stop = nullptr,
                             const ListingBound& bound = {});

// Shorthands for one list alone.
NameList ListMatchingFiles(const std::string& directory, const WildcardMask& mask);
NameList ListSubDirectories(const std::string& directory);

}  // namespace kobalnch
