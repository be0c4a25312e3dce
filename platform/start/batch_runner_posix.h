// The POSIX stand-in for the DOS command interpreter running a batch file: a /bin/sh program,
// started as  /bin/sh -c kBatchRunner go.Bat CR NAME PROGRAM  with the batch file's bytes on
// descriptor kBatchFileDescriptor, where CR is a carriage return, NAME the program that the
// first line starts by name and PROGRAM that program as the launcher found it.
#pragma once

namespace kobalnch {

// The descriptor on which the runner finds the batch file's bytes.
inline constexpr int kBatchFileDescriptor = 3;

// Reads the lines from the descriptor and runs them one after another, each after the one
// before has ended, as the DOS command interpreter does; a failing line does not stop the ones
// after it, and each line loses the CR of its CR LF ending. The first line's program is run as
// PROGRAM, never looked for again; a first line that is the only one is run in the shell's
// place, so the shell's end is the emulator's. Otherwise the shell ends with the first line's
// status. The lines are read without any other process, and the commands run without the
// descriptor. A line is padded with line breaks to its own number, so that the shell's messages
// name go.Bat and the line: "go.Bat: 2: ...".
inline constexpr const char* kBatchRunner =
    "kobalnch_cr=$1 kobalnch_nl=$2 kobalnch_name=$3 kobalnch_program=$4 kobalnch_pad=; "
    "IFS= read -r kobalnch_line <&3; "
    "kobalnch_line=${kobalnch_line%\"$kobalnch_cr\"}; "
    "kobalnch_first=\"\\\"\\$kobalnch_program\\\"${kobalnch_line#\"$kobalnch_name\"}\"; "
    "if ! IFS= read -r kobalnch_line <&3; then "
    "  exec 3<&-; command eval \"exec $kobalnch_first\"; exit; "
    "fi; "
    "command eval \"$kobalnch_first\" 3<&-; kobalnch_status=$?; "
    "while :; do "
    "  kobalnch_pad=$kobalnch_pad$kobalnch_nl; "
    "  command eval \"$kobalnch_pad${kobalnch_line%\"$kobalnch_cr\"}\" 3<&-; "
    "  IFS= read -r kobalnch_line <&3 || break; "
    "done; "
    "exit \"$kobalnch_status\"";

}  // namespace kobalnch
