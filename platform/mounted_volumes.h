// The volumes mounted on this machine, as the drive selector lists them (uses Qt).
#pragma once

#include <chrono>
#include <vector>

#include "platform/volumes.h"

namespace kobalnch {

// The mounted volumes that hold files: valid, ready, a directory as mount point, not a pseudo
// file system; sorted by mount point. A volume that may stop answering (VolumeMayStopAnswering)
// is asked from a thread of its own; one that has not answered after `patience` is listed
// unanswered, so that no volume holds up the caller for longer.
std::vector<VolumeDescription> MountedVolumes(
    std::chrono::milliseconds patience = std::chrono::seconds(1));

// Whether a volume is still mounted at `mountPoint` (read from the mount table: the volume
// itself is not asked).
bool VolumeIsMounted(const std::string& mountPoint);

// Whether `path` lies on a volume that may stop answering.
bool PathMayStopAnswering(const std::string& path);

}  // namespace kobalnch
