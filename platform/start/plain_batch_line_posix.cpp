#include "platform/start/plain_batch_line_posix.h"

#include <cstring>

namespace kobalnch {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Characters the shell takes as they stand wherever they appear in a word that is not the
// command's first: no quoting, expansion, pattern, comment, redirection or separator among them.
bool IsPlain(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("-_./+,:@%^=", c) != nullptr;
}

}  // namespace

std::optional<std::vector<std::string>> PlainBatchLineWords(const std::string& bytes,
                                                            const std::string& programName) {
  std::string line = bytes;
  if (const auto end = line.find('\n'); end != std::string::npos) {
    if (end + 1 != line.size()) return std::nullopt;  // a second line, if only an empty one
    line.pop_back();
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (programName.empty() || line.compare(0, programName.size(), programName) != 0) {
    return std::nullopt;
  }
  const std::string rest = line.substr(programName.size());
  if (!rest.empty() && !IsBlank(rest.front())) return std::nullopt;  // the name goes on
  std::vector<std::string> words;
  std::string word;
  for (const char c : rest) {
    if (IsBlank(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else if (IsPlain(c)) {
      word += c;
    } else {
      return std::nullopt;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace kobalnch
