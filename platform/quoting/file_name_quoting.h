// Puts a file name into a command line so that the command interpreter that runs the batch file
// hands the emulator exactly one argument holding exactly that name.
#pragma once

#include <string>

namespace kobalnch {

// True for a name made only of ASCII letters, digits and ". _ - + , = @": such a name needs no
// quoting and goes into the command line byte for byte; on Windows except a name holding "," or
// "=", which a batch file would split (SplitsPlainWordAt).
bool IsPlainFileName(const std::string& name);

// The word for `name` in the command line of this platform's command interpreter: the name
// itself when it is plain, otherwise the interpreter's quoted form. A name that starts with "-"
// gets the current directory in front, so that it cannot read as a switch.
// Throws EFileNameError, naming the file, for a name that no quoting can carry unchanged (a line
// break or other control character, bytes that are not valid UTF-8 text, a character that the
// Command box would not keep inside one line such as U+2028, U+2029 or U+0085, a noncharacter),
// or that the interpreter's platform cannot carry (InterpreterCannotCarry).
std::string QuoteFileName(const std::string& name);

}  // namespace kobalnch
