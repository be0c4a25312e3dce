// A batch file that is one plain line: the program it starts and the words that follow, with
// nothing in them that /bin/sh reads specially. The shell would run such a line by splitting it
// at its spaces and tabs and starting the program with the words as they stand, so the launch
// starts the program so itself, without the shell in between.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kobalnch {

// The words after `programName` when `bytes` is exactly one line (ended by LF, CR LF or nothing)
// that starts with `programName`, followed by nothing or by a space or tab, and the rest of which
// holds only letters, digits, spaces, tabs and - _ . / + , : @ % ^ =. Anything else, even a second
// empty line, is left to the shell (none).
std::optional<std::vector<std::string>> PlainBatchLineWords(const std::string& bytes,
                                                            const std::string& programName);

}  // namespace kobalnch
