// The POSIX stand-in for the DOS command interpreter running a batch file: a /bin/sh program,
// started as  /bin/sh -c kBatchRunner kobalnch  with the written batch file open for reading on
// descriptor kBatchFileDescriptor.
#pragma once

namespace kobalnch {

// The descriptor on which the runner finds the batch file.
inline constexpr int kBatchFileDescriptor = 3;

// Takes the whole batch file in one read from the descriptor first, the very bytes the front
// end wrote (the file is never opened again by name, so no other file can be put in its place),
// and closes the descriptor. Then evaluates the lines one after another, each after the one
// before has ended, as the DOS command interpreter does; a failing line does not stop the ones
// after it. Each line loses the CR of its CR LF ending. The lines come in on descriptor 3 again,
// now a here-document, so the commands keep the front end's standard input.
inline constexpr const char* kBatchRunner =
    "kobalnch_batch=$(/bin/cat <&3) || exit; exec 3<&-; kobalnch_cr=$(printf '\\r')\n"
    "while IFS= read -r kobalnch_line <&3 || [ -n \"$kobalnch_line\" ]; do\n"
    "  { eval \"${kobalnch_line%\"$kobalnch_cr\"}\"; } 3<&-\n"
    "done 3<<kobalnch_end\n"
    "$kobalnch_batch\n"
    "kobalnch_end\n";

}  // namespace kobalnch
