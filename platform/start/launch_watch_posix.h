// Watching a started launch without waiting for it: POSIX only.
#pragma once

#include <sys/types.h>

#include "platform/start/start_request.h"

namespace kobalnch {

// Watches the launch whose process is `process` on a thread of its own: what the launch writes
// to the pipe `errors` (its standard error) goes on to this process's standard error, its last
// lines are kept, and when the process ends it is reaped and `ended` is told. Takes `errors`
// over and closes it.
void WatchLaunch(pid_t process, int errors, LaunchEnded ended);

}  // namespace kobalnch
