// The volumes mounted on this machine, as the drive selector lists them (uses Qt).
#pragma once

#include <vector>

#include "platform/volumes/volumes.h"

namespace kobalnch {

// The mounted volumes that may hold files: not a pseudo file system; sorted by mount point; at
// once. Where the system tells its volumes without asking them (Linux), no volume is asked,
// whatever its type (a local type may stack on a network or FUSE folder): each is listed
// unanswered, for AskedVolume to ask from a thread of its own.
std::vector<VolumeDescription> MountedVolumes();

// `volume` as it answers: answered, whether its mount point is a folder, and its label. May wait
// as long as the volume does.
VolumeDescription AskedVolume(VolumeDescription volume);

// Whether a volume is still mounted at `mountPoint` (read from the mount table: the volume
// itself is not asked).
bool VolumeIsMounted(const std::string& mountPoint);

}  // namespace kobalnch
