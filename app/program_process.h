// The process that the terminal or the desktop started ends the moment the program is done,
// even while a thread of the program still waits on a volume that does not answer (the kernel
// keeps a process until its last thread is let go, and a thread inside a request that a network
// or FUSE server has taken is let go only when it answers). So the program runs in a child
// process, and the process started ends with the exit code that the child reports as it ends;
// the child's last threads end unseen. On Windows the program runs in the process started.
#pragma once

namespace kobalnch {

// Call before any thread is made. Returns in the process that runs the program; the process
// started waits in here for the program's end and ends with its exit code, or with the signal
// that ended it. A termination signal sent to the process started is passed on to the program.
// Where no child process can be made, the program runs in the process started.
void RunProgramInChildProcess();

// Tells the process started that the program has ended with `exitCode`: it ends with that code
// at once. What is left of the program (its last clean-up, threads the kernel holds) leaves
// the current directory for the root, so that it holds no folder busy.
void ReportProgramEnd(int exitCode);

}  // namespace kobalnch
