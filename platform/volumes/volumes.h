// The volumes the drive selector offers, in the place of drive letters: which ones hold files,
// what kind each is, and how each reads in the list.
#pragma once

#include <string>
#include <vector>

namespace kobalnch {

// What the system says about one mounted volume.
struct VolumeDescription {
  std::string mountPoint;      // e.g. "/" or "/media/cdrom"
  std::string fileSystemType;  // e.g. "ext4", "iso9660", "fuse.sshfs"
  std::string label;           // the volume label; empty when none can be read
  std::string device;          // e.g. "/dev/sda1", "server:/export", "//server/share"
  bool answered = true;        // false: the volume did not answer when it was asked
  bool holdsFolders = true;    // false: its mount point is a file (a container's bound file)
};

enum class VolumeKind { Floppy, HardDisk, Network, CdRom, RamDisk };

VolumeKind KindOfVolume(const VolumeDescription& volume);

// Whether the file system type is one of the system's pseudo file systems (proc, sysfs, cgroup,
// devpts, ...), which hold no files of the user's.
bool IsPseudoFileSystem(const std::string& fileSystemType);

// Keeps, of mount points listed more than once (a volume mounted over another), the last
// listing, the mount in force; sorts the volumes by mount point.
void KeepLastOfEachMountPoint(std::vector<VolumeDescription>& volumes);

// The volume's line in the drive selector: "<mount>: [label]", "<mount>: [ - no volume label - ]"
// when it has none or did not answer, "<mount>:" for a floppy, "<mount>: <network name>" for a
// network volume.
std::string VolumeText(const VolumeDescription& volume);

// The index of the volume that holds `path` (the longest mount point that is a leading part of
// it, by whole path components); -1 when none does.
int VolumeHolding(const std::vector<VolumeDescription>& volumes, const std::string& path);

}  // namespace kobalnch
