#include "platform/folders/wildcard_mask.h"

#include "platform/text/ascii_case.h"

namespace kobalnch {

namespace {

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool EndsWithCaseBlind(std::string_view name, std::string_view lowerSuffix) {
  if (name.size() < lowerSuffix.size()) return false;
  const std::size_t start = name.size() - lowerSuffix.size();
  for (std::size_t i = 0; i < lowerSuffix.size(); ++i) {
    if (AsciiLower(name[start + i]) != static_cast<unsigned char>(lowerSuffix[i])) return false;
  }
  return true;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Greedy matching with one back-tracking point: the last "*" seen. Linear for the usual
  // patterns, and never worse than pattern length times name length.
  std::size_t p = 0, n = 0;
  std::size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || static_cast<unsigned char>(pattern[p]) ==
                                                               AsciiLower(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

WildcardMask::WildcardMask(std::string_view mask) {
  std::size_t start = 0;
  while (start <= mask.size()) {
    std::size_t end = mask.find(';', start);
    if (end == std::string_view::npos) end = mask.size();
    std::string_view piece = mask.substr(start, end - start);
    if (!piece.empty()) {
      Pattern pattern;
      pattern.text.reserve(piece.size());
      for (char c : piece) pattern.text.push_back(static_cast<char>(AsciiLower(c)));
      pattern.suffixOnly = pattern.text.size() > 1 && pattern.text[0] == '*' &&
                           !HasWildcard(std::string_view(pattern.text).substr(1));
      pattern.anyExtension = pattern.text.size() >= 2 && pattern.text.ends_with(".*");
      patterns_.push_back(std::move(pattern));
    }
    start = end + 1;
  }
}

bool WildcardMask::Matches(std::string_view name) const {
  for (const Pattern& pattern : patterns_) {
    const std::string_view text = pattern.text;
    if (pattern.suffixOnly) {
      if (EndsWithCaseBlind(name, text.substr(1))) return true;
      continue;
    }
    if (WildcardMatch(text, name)) return true;
    if (pattern.anyExtension && name.find('.') == std::string_view::npos &&
        WildcardMatch(text.substr(0, text.size() - 2), name)) {
      return true;
    }
  }
  return false;
}

}  // namespace kobalnch
