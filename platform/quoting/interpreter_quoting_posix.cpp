// POSIX sh: everything between single quotes is literal; a single quote itself is closed, given
// escaped, and reopened ('\'').
#include "platform/quoting/interpreter_quoting.h"

namespace kobalnch {

std::string CurrentDirectoryPrefix() { return "./"; }

bool SplitsPlainWordAt(char) { return false; }

std::optional<std::string> InterpreterCannotCarry(const std::string&) { return std::nullopt; }

std::string QuoteForInterpreter(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace kobalnch
