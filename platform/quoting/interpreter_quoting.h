// The quoting rules of the command interpreter that runs the batch file; one implementation per
// platform. Used by QuoteFileName, which has already refused control characters and bad UTF-8.
#pragma once

#include <optional>
#include <string>

namespace kobalnch {

// What goes in front of a relative name so that it names a file in the current directory.
std::string CurrentDirectoryPrefix();

// Why this interpreter cannot carry `word`, quoted or plain, naming the first character and the
// code page at fault where one is; none when it can.
std::optional<std::string> InterpreterCannotCarry(const std::string& word);

// `word` quoted so that the interpreter turns it back into exactly one argument, `word`.
std::string QuoteForInterpreter(const std::string& word);

}  // namespace kobalnch
