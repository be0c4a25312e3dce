#include "platform/folders/name_list.h"

#include <algorithm>
#include <cstring>

#include "platform/text/ascii_case.h"

namespace kobalnch {

void NameList::Add(std::string_view name) {
  entries_.push_back(
      Entry{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(name.size())});
  bytes_.append(name);
}

void NameList::Clear() {
  // Give the memory back too: a list of a huge folder should not pin its buffer for ever.
  std::string().swap(bytes_);
  std::vector<Entry>().swap(entries_);
}

void NameList::SortCaseBlind() {
  // Compare lower-cased copies with memcmp: much faster than folding case on every comparison,
  // for one temporary copy of the bytes.
  std::string lower(bytes_.size(), '\0');
  std::transform(bytes_.begin(), bytes_.end(), lower.begin(),
                 [](char c) { return static_cast<char>(AsciiLower(c)); });
  const char* folded = lower.data();
  const char* bytes = bytes_.data();
  std::sort(entries_.begin(), entries_.end(), [folded, bytes](const Entry& x, const Entry& y) {
    const std::uint32_t common = std::min(x.length, y.length);
    int order = std::memcmp(folded + x.start, folded + y.start, common);
    if (order == 0 && x.length != y.length) return x.length < y.length;
    if (order == 0) order = std::memcmp(bytes + x.start, bytes + y.start, x.length);
    return order < 0;
  });
}

std::size_t NameList::FirstStartingWith(std::string_view prefix, std::size_t from) const {
  // Compares a name's first bytes, folded, with the folded prefix: below, within or above.
  const auto order = [&](const Entry& entry) {
    const std::size_t common = std::min<std::size_t>(entry.length, prefix.size());
    for (std::size_t i = 0; i < common; ++i) {
      const unsigned char name = AsciiLower(bytes_[entry.start + i]);
      const unsigned char wanted = AsciiLower(prefix[i]);
      if (name != wanted) return name < wanted ? -1 : 1;
    }
    return entry.length < prefix.size() ? -1 : 0;
  };
  const auto first = std::partition_point(entries_.begin(), entries_.end(),
                                          [&](const Entry& entry) { return order(entry) < 0; });
  const auto end = std::partition_point(first, entries_.end(),
                                        [&](const Entry& entry) { return order(entry) == 0; });
  const auto found = std::max(
      first, entries_.begin() + static_cast<std::ptrdiff_t>(std::min(from, entries_.size())));
  return found < end ? static_cast<std::size_t>(found - entries_.begin()) : entries_.size();
}

}  // namespace kobalnch
