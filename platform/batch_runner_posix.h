// The POSIX stand-in for the DOS command interpreter running a batch file: a /bin/sh program,
// started as  /bin/sh -c kBatchRunner kobalnch FILE.
#pragma once

namespace kobalnch {

// Reads the batch file on descriptor 3, so that the commands keep the front end's standard
// input. Each line loses the CR of its CR LF ending and is evaluated on its own, after the one
// before it has ended, as the DOS command interpreter does; a failing line does not stop the
// ones after it.
inline constexpr const char* kBatchRunner =
    "exec 3<\"$1\" || exit; shift; kobalnch_cr=$(printf '\\r')\n"
    "while IFS= read -r kobalnch_line <&3 || [ -n \"$kobalnch_line\" ]; do\n"
    "  { eval \"${kobalnch_line%\"$kobalnch_cr\"}\"; } 3<&-\n"
    "done\n";

}  // namespace kobalnch
