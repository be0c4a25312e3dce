// cmd.exe running a batch file: inside double quotes & | < > ^ ( ) are literal, and "!" is
// literal because delayed expansion is off (/v:off). Only "%" still expands in a batch file, so
// it is doubled. A double quote cannot be carried, but no Windows file name holds one.
#include "platform/interpreter_quoting.h"

namespace kobalnch {

std::string CurrentDirectoryPrefix() { return ".\\"; }

const char* InterpreterCannotCarry(const std::string& word) {
  if (word.find('"') != std::string::npos) {
    return "it contains a double quote, which the command interpreter cannot carry";
  }
  return nullptr;
}

std::string QuoteForInterpreter(const std::string& word) {
  std::string quoted = "\"";
  for (char c : word) {
    if (c == '%') {
      quoted += "%%";
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace kobalnch
