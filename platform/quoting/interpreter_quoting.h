// The quoting rules of the command interpreter that runs the batch file; one implementation per
// platform. Used by QuoteFileName, which has already refused control characters and bad UTF-8.
#pragma once

#include <optional>
#include <string>

namespace kobalnch {

// Whether a word of plain characters is still split at `c` where the emulator may be reached:
// on Windows "," and "=" separate the parameters of a batch file (an emulator installed as a
// ".cmd" wrapper would get "a,b.pce" as "a"), so a name holding one is quoted.
bool SplitsPlainWordAt(char c);

// What goes in front of a relative name so that it names a file in the current directory.
std::string CurrentDirectoryPrefix();

// Why this interpreter cannot carry `word`, quoted or plain, naming the first character and the
// code page at fault where one is; none when it can.
std::optional<std::string> InterpreterCannotCarry(const std::string& word);

// `word` quoted so that the interpreter turns it back into exactly one argument, `word`.
std::string QuoteForInterpreter(const std::string& word);

}  // namespace kobalnch
