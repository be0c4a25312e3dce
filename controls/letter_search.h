// Typing a letter in a list of the browser jumps to the next line that starts with it. The
// lists' models find that line by halves over their sorted names, so no key walks the lines of
// a big folder on the GUI thread.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "platform/folders/name_list.h"

namespace kobalnch {

// A list model that finds the lines starting with a letter without a pass over them.
class LetterSearch {
 public:
  // The first row from `from` on (no wrapping round) whose text starts with `letter` without
  // regard to case, or -1.
  virtual int firstRowStartingWith(const QString& letter, int from) const = 0;

 protected:
  ~LetterSearch() = default;
};

// In `names` (sorted case-blind, shown as UTF-8 text): the first index from `from` on whose
// name starts with `letter` in any of its cases, or -1.
int FirstNameStartingWith(const NameList& names, const QString& letter, std::size_t from);

}  // namespace kobalnch
