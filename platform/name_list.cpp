#include "platform/name_list.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii_case.h"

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

int CompareCaseBlind(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = AsciiLower(a[i]);
    const unsigned char y = AsciiLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

void NameList::SortCaseBlind() {
  const char* bytes = bytes_.data();
  std::sort(entries_.begin(), entries_.end(), [bytes](const Entry& x, const Entry& y) {
    return CompareCaseBlind(std::string_view(bytes + x.start, x.length),
                            std::string_view(bytes + y.start, y.length)) < 0;
  });
}

}  // namespace kobalnch
