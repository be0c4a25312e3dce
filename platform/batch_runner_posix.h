// The POSIX stand-in for the DOS command interpreter running a batch file: a /bin/sh program,
// started as  /bin/sh -c kBatchRunner kobalnch FILE.
#pragma once

namespace kobalnch {

// Takes the whole batch file in one read first, so that a launch started a moment later, which
// rewrites the file, can never hand this one a torn or mixed line. Then evaluates the lines one
// after another, each after the one before has ended, as the DOS command interpreter does; a
// failing line does not stop the ones after it. Each line loses the CR of its CR LF ending. The
// lines come in on descriptor 3, so the commands keep the front end's standard input.
inline constexpr const char* kBatchRunner =
    "kobalnch_batch=$(/bin/cat -- \"$1\") || exit; shift; kobalnch_cr=$(printf '\\r')\n"
    "while IFS= read -r kobalnch_line <&3 || [ -n \"$kobalnch_line\" ]; do\n"
    "  { eval \"${kobalnch_line%\"$kobalnch_cr\"}\"; } 3<&-\n"
    "done 3<<kobalnch_end\n"
    "$kobalnch_batch\n"
    "kobalnch_end\n";

}  // namespace kobalnch
