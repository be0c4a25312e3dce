// A compact list of file names: every name's bytes in one buffer, with a small index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kobalnch {

// Holds many names in two allocations rather than one string each, so that a folder of a
// hundred thousand files costs little more memory than the names themselves.
class NameList {
 public:
  void Add(std::string_view name);
  void Clear();

  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  // The bytes of all the names together.
  std::size_t ByteSize() const { return bytes_.size(); }
  std::string_view operator[](std::size_t index) const {
    const Entry& entry = entries_[index];
    return std::string_view(bytes_.data() + entry.start, entry.length);
  }

  // Sorts alphabetically without regard to the case of ASCII letters; names that differ only
  // in case keep a fixed order (by their bytes).
  void SortCaseBlind();

  // In a list sorted by SortCaseBlind: the first index from `from` on whose name starts with
  // `prefix` without regard to the case of ASCII letters, or Size() when none does. Found by
  // halves: the names with one prefix stand together in that order.
  std::size_t FirstStartingWith(std::string_view prefix, std::size_t from) const;

 private:
  struct Entry {
    std::uint32_t start;
    std::uint32_t length;
  };
  std::string bytes_;
  std::vector<Entry> entries_;
};

}  // namespace kobalnch
