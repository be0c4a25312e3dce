// Windows: a launch reaches its folder by the folder's path.
#include "platform/folders/current_directory.h"
#include "platform/folders/launch_folder.h"

namespace kobalnch {

LaunchFolder CurrentLaunchFolder() { return {nullptr, CurrentDirectory()}; }

LaunchFolder HoldLaunchFolder(LaunchFolder folder) { return folder; }

}  // namespace kobalnch
