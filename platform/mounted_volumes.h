// The volumes mounted on this machine, as the drive selector lists them (uses Qt).
#pragma once

#include <vector>

#include "platform/volumes.h"

namespace kobalnch {

// The mounted volumes that hold files: valid, ready, a directory as mount point, not a pseudo
// file system; sorted by mount point.
std::vector<VolumeDescription> MountedVolumes();

// Whether a volume is still mounted at `mountPoint`.
bool VolumeIsMounted(const std::string& mountPoint);

}  // namespace kobalnch
