// The file list's mask: patterns separated by ";", each a DOS wildcard pattern ("*" any run of
// characters, "?" any one character) or a plain file name, matched without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kobalnch {

class WildcardMask {
 public:
  explicit WildcardMask(std::string_view mask);

  // Whether `name` matches any of the patterns. Empty patterns (as in "a;;b") match nothing.
  bool Matches(std::string_view name) const;

 private:
  struct Pattern {
    std::string text;   // lower-cased
    bool suffixOnly;    // "*" followed by plain text: a suffix test is enough
    bool anyExtension;  // ends in ".*": DOS lets that match a name without extension too
  };
  std::vector<Pattern> patterns_;
};

// Whether `name` matches one wildcard `pattern` that is already lower case.
bool WildcardMatch(std::string_view lowerPattern, std::string_view name);

}  // namespace kobalnch
