#include "platform/folders/current_directory.h"
#include "platform/folders/folder_descriptor.h"
#include "platform/folders/launch_folder.h"

namespace kobalnch {

LaunchFolder CurrentLaunchFolder() { return {nullptr, CurrentDirectory()}; }

LaunchFolder HoldLaunchFolder(LaunchFolder folder) {
  if (folder.held == nullptr) {
    folder.held = std::make_shared<const FolderDescriptor>(OpenFolder(folder.path));
  }
  return folder;
}

}  // namespace kobalnch
