#include "platform/folders/directory_listing.h"

#include "platform/folders/directory_walk.h"

namespace kobalnch {

namespace {

// One pass of `walk` collects what both lists take.
template <typename Walk>
DirectoryContents Collect(const Walk& walk, const std::optional<WildcardMask>& mask,
                          bool subDirectories, const std::atomic<bool>* stop,
                          const ListingBound& bound) {
  DirectoryContents contents;
  std::size_t walked = 0;
  const WalkEnd end = walk([&](const WalkedEntry& entry) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
    if (++walked > bound.entries ||
        contents.matchingFiles.ByteSize() + contents.subDirectories.ByteSize() > bound.nameBytes) {
      contents.cutShort = true;
      return false;
    }
    const std::string_view name = entry.Name();
    if (name.starts_with('.')) return true;  // hidden entries
    // The kind is looked up only for a name that one of the lists may take.
    const bool fileWanted = mask.has_value() && mask->Matches(name);
    if (!fileWanted && !subDirectories) return true;
    const EntryKind kind = entry.Kind();  // a link comes again, as what it points to
    if (kind == EntryKind::OrdinaryFile && fileWanted) contents.matchingFiles.Add(name);
    if (kind == EntryKind::Directory && subDirectories) contents.subDirectories.Add(name);
    return true;
  });
  if (end != WalkEnd::Complete && !contents.cutShort) {  // a listing cut short is no listing
    contents.matchingFiles.Clear();
    contents.subDirectories.Clear();
    contents.stopped = end == WalkEnd::Stopped;
    return contents;
  }
  contents.matchingFiles.SortCaseBlind();
  contents.subDirectories.SortCaseBlind();
  return contents;
}

}  // namespace

DirectoryContents ReadDirectory(const std::string& directory,
                                const std::optional<WildcardMask>& mask, bool subDirectories,
                                const std::atomic<bool>* stop, const ListingBound& bound) {
  return Collect([&](const EntryVisit& visit) { return WalkDirectory(directory, visit); }, mask,
                 subDirectories, stop, bound);
}

DirectoryContents ReadFolder(NativeFolder folder, const std::optional<WildcardMask>& mask,
                             bool subDirectories, const std::atomic<bool>* stop,
                             const ListingBound& bound) {
  return Collect([&](const EntryVisit& visit) { return WalkFolder(folder, visit); }, mask,
                 subDirectories, stop, bound);
}

NameList ListMatchingFiles(const std::string& directory, const WildcardMask& mask) {
  return std::move(ReadDirectory(directory, mask, false).matchingFiles);
}

NameList ListSubDirectories(const std::string& directory) {
  return std::move(ReadDirectory(directory, std::nullopt, true).subDirectories);
}

}  // namespace kobalnch
