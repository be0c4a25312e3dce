#include "platform/volumes/volumes.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/folders/current_directory.h"
#include "platform/folders/paths.h"
#include "platform/text/ascii_case.h"

namespace kobalnch {

namespace {

// The type in lower case ("CDFS" on Windows is "cdfs"), without the "fuse." that FUSE volumes
// put before their driver's name: "fuse.sshfs" is an sshfs volume.
std::string BaseType(std::string_view type) {
  if (type.starts_with("fuse.")) type.remove_prefix(5);
  std::string lower(type);
  for (char& c : lower) c = static_cast<char>(AsciiLower(c));
  return lower;
}

template <std::size_t N>
bool IsOneOf(std::string_view value, const std::array<std::string_view, N>& values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool HoldsPath(const std::string& mountPoint, const std::string& path) {
  if (mountPoint.empty() || path.size() < mountPoint.size()) return false;
  if (!SamePath(path.substr(0, mountPoint.size()), mountPoint)) return false;
  if (path.size() == mountPoint.size() || mountPoint.back() == kPathSeparator) return true;
  return path[mountPoint.size()] == kPathSeparator;
}

// What stands before the colon: the mount point, or a drive's letter where volumes are drives
// ("c" for "c:\").
std::string Head(const std::string& mountPoint) {
  if (mountPoint.size() == 3 && mountPoint[1] == ':' && mountPoint[2] == kPathSeparator) {
    return mountPoint.substr(0, 1);
  }
  return mountPoint;
}

}  // namespace

VolumeKind KindOfVolume(const VolumeDescription& volume) {
  static constexpr std::array<std::string_view, 3> kCdRom = {"iso9660", "udf", "cdfs"};
  static constexpr std::array<std::string_view, 15> kNetwork = {
      "nfs",       "nfs4", "cifs",  "smb",   "smbfs", "smb3",   "sshfs", "9p",
      "glusterfs", "ceph", "davfs", "ncpfs", "coda",  "lustre", "afs"};
  static constexpr std::array<std::string_view, 2> kRam = {"tmpfs", "ramfs"};
  const std::string type = BaseType(volume.fileSystemType);
  // Floppy devices: Linux's /dev/fd0, Windows's \Device\Floppy0.
  if (volume.device.starts_with("/dev/fd") || volume.device.starts_with("\\Device\\Floppy")) {
    return VolumeKind::Floppy;
  }
  if (IsOneOf(type, kCdRom)) return VolumeKind::CdRom;
  if (IsOneOf(type, kNetwork)) return VolumeKind::Network;
  if (IsOneOf(type, kRam)) return VolumeKind::RamDisk;
  return VolumeKind::HardDisk;
}

bool IsPseudoFileSystem(const std::string& fileSystemType) {
  static constexpr std::array<std::string_view, 24> kPseudo = {
      "proc",       "sysfs",     "cgroup",     "cgroup2",     "devpts",   "mqueue",
      "debugfs",    "tracefs",   "securityfs", "pstore",      "bpf",      "configfs",
      "fusectl",    "hugetlbfs", "autofs",     "binfmt_misc", "efivarfs", "selinuxfs",
      "rpc_pipefs", "nsfs",      "devtmpfs",   "devfs",       "lxcfs",    "nfsd"};
  return fileSystemType.empty() || IsOneOf(BaseType(fileSystemType), kPseudo);
}

void KeepLastOfEachMountPoint(std::vector<VolumeDescription>& volumes) {
  std::vector<VolumeDescription> kept;
  for (VolumeDescription& volume : volumes) {
    std::erase_if(kept, [&volume](const VolumeDescription& earlier) {
      return earlier.mountPoint == volume.mountPoint;
    });
    kept.push_back(std::move(volume));
  }
  std::sort(kept.begin(), kept.end(), [](const VolumeDescription& a, const VolumeDescription& b) {
    return a.mountPoint < b.mountPoint;
  });
  volumes = std::move(kept);
}

std::string VolumeText(const VolumeDescription& volume) {
  const std::string head = ShownCase(Head(volume.mountPoint)) + ":";
  switch (KindOfVolume(volume)) {
    case VolumeKind::Floppy:
      return head;
    case VolumeKind::Network:
      if (volume.answered) return head + " " + ShownCase(volume.device);
      break;  // not connected: read as a drive whose label cannot be read
    default:
      break;
  }
  if (volume.label.empty() || !volume.answered) return head + " [ - no volume label - ]";
  return head + " [" + ShownCase(volume.label) + "]";
}

int VolumeHolding(const std::vector<VolumeDescription>& volumes, const std::string& path) {
  int best = -1;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    if (!HoldsPath(volumes[i].mountPoint, path)) continue;
    if (best < 0 || volumes[i].mountPoint.size() > volumes[best].mountPoint.size()) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace kobalnch
