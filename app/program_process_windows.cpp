// Windows ends a process at once whatever its threads wait on: the program runs in the process
// started.
#include "app/program_process.h"

namespace kobalnch {

void RunProgramInChildProcess() {}

void ReportProgramEnd(int) {}

}  // namespace kobalnch
