// The POSIX stand-in for the DOS command interpreter running a batch file: a /bin/sh program,
// started as  /bin/sh -c kBatchRunner go.Bat CR NL NAME PROGRAM  with the batch file's bytes on
// descriptor kBatchFileDescriptor, a pipe on kEmulatorStatusDescriptor on which it tells how the
// emulator ended, and the emulator's own error output on kEmulatorErrorsDescriptor; its standard
// error is the typed lines' (and its own). CR is a carriage return, NL a line feed, NAME the
// program that the first line starts by name and PROGRAM that program as the launcher found it.
#pragma once

#include <array>
#include <string>

namespace kobalnch {

// The descriptor on which the runner finds the batch file's bytes.
inline constexpr int kBatchFileDescriptor = 3;

// The descriptor on which the runner writes the emulator's exit status, as the shell gives it
// (128 + N for an end by signal N), once the emulator has ended and before any typed line runs.
inline constexpr int kEmulatorStatusDescriptor = 4;

// The descriptor that the runner gives the emulator as its standard error.
inline constexpr int kEmulatorErrorsDescriptor = 5;

// Reads every line first, each without the CR of its CR LF ending, and closes the batch file;
// the commands run without any of the three descriptors, the emulator with its own error
// output as its standard error. The first line's program is run as PROGRAM, never
// looked for again. A first line that is the only one is run in the shell's place, so the
// shell's end is the emulator's. Otherwise the emulator runs as a child (the shell's own message
// about a crash goes to the typed lines' error output, never into the emulator's), its status is
// written to the status pipe (with SIGPIPE ignored for that one write, so a front end that has gone
// changes nothing), and then the shell gives its place to a fresh /bin/sh that runs the typed lines
// as a script of their own: nothing they do (continue, break, return, readonly, set -e, exit)
// reaches the runner, and each runs after the one before has ended, as the DOS command interpreter
// runs them. The script starts with one line break in the place of the first line, so that the
// shell's messages name go.Bat and the line: "go.Bat: 2: ...".
inline constexpr const char* kBatchRunner =
    "kobalnch_cr=$1 kobalnch_nl=$2 kobalnch_name=$3 kobalnch_program=$4; "
    "IFS= read -r kobalnch_line <&3; "
    "kobalnch_line=${kobalnch_line%\"$kobalnch_cr\"}; "
    "kobalnch_first=\"\\\"\\$kobalnch_program\\\"${kobalnch_line#\"$kobalnch_name\"}\"; "
    "if ! IFS= read -r kobalnch_line <&3; then "
    "  exec 2>&5 3<&- 4>&- 5>&-; command eval \"exec $kobalnch_first\"; exit; "
    "fi; "
    "kobalnch_typed=$kobalnch_nl; "
    "while :; do "
    "  kobalnch_typed=$kobalnch_typed${kobalnch_line%\"$kobalnch_cr\"}$kobalnch_nl; "
    "  IFS= read -r kobalnch_line <&3 || break; "
    "done; "
    "exec 3<&-; "
    "(exec 2>&5 4>&- 5>&-; command eval \"exec $kobalnch_first\"); kobalnch_status=$?; "
    "trap '' PIPE; "
    "echo \"$kobalnch_status\" >&4 2>/dev/null; "
    "trap - PIPE; "
    "exec 4>&- 5>&-; "
    "exec /bin/sh -c \"$kobalnch_typed\" go.Bat";

// The runner's argument list, ended by a null pointer: /bin/sh -c kBatchRunner go.Bat CR NL NAME
// PROGRAM, `name` and `program` as the batch file's first line names the emulator and as it was
// found. The texts are `name`'s and `program`'s own: the list lasts as long as they do.
inline std::array<const char*, 9> BatchRunnerArguments(const std::string& name,
                                                       const std::string& program) {
  return {"/bin/sh", "-c",         kBatchRunner,    "go.Bat", "\r",
          "\n",      name.c_str(), program.c_str(), nullptr};
}

}  // namespace kobalnch
