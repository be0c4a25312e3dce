// The volumes mounted on this machine, as the drive selector lists them (uses Qt).
#pragma once

#include <vector>

#include "platform/volumes/volumes.h"

namespace kobalnch {

// The mounted volumes that hold files: a directory as mount point, not a pseudo file system;
// sorted by mount point; at once. A volume that may stop answering (VolumeMayStopAnswering) is
// not asked: it is listed unanswered, for AskedVolume to ask from a thread of its own.
std::vector<VolumeDescription> MountedVolumes();

// `volume` as it answers: answered, with its label. May wait as long as the volume does.
VolumeDescription AskedVolume(VolumeDescription volume);

// Whether a volume is still mounted at `mountPoint` (read from the mount table: the volume
// itself is not asked).
bool VolumeIsMounted(const std::string& mountPoint);

}  // namespace kobalnch
