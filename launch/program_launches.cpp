#include "launch/program_launches.h"

#include "platform/start/process_start.h"
#include "platform/start/start_request.h"

namespace kobalnch {

void PrepareProgramForLaunches() { PrepareProcessForLaunches(); }

void WaitForLaunchesToEnd() { WaitForRunningLaunches(); }

}  // namespace kobalnch
