#include "platform/start/process_start.h"

namespace kobalnch {

// A Windows program started without standard handles gets no numbers that later opens take,
// and a launch's end is learnt from its process handle whatever the parent set.
void PrepareProcessForLaunches() {}

}  // namespace kobalnch
