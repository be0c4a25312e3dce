// Linux: the volumes read from the kernel's mount table, so that listing them asks no volume.
#include "platform_qt/volumes/mounted_volumes.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform_qt/text/qt_file_names.h"

namespace kobalnch {

namespace {

// The mount table writes a space, tab, newline or backslash of a path as "\" and three octal
// digits.
std::string Unescape(const std::string& field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        text += static_cast<char>(std::strtol(digits.c_str(), nullptr, 8));
        i += 3;
        continue;
      }
    }
    text += field[i];
  }
  return text;
}

// The volumes of the mount table, as the kernel gives it: nothing on a volume is asked.
std::vector<VolumeDescription> MountTable() {
  std::vector<VolumeDescription> volumes;
  std::ifstream table("/proc/self/mountinfo");
  std::string line;
  while (std::getline(table, line)) {
    // id parent major:minor root mount-point options [optional fields] - type source options
    std::istringstream fields(line);
    std::vector<std::string> field;
    for (std::string word; fields >> word;) field.push_back(word);
    const auto separator = std::find(field.begin(), field.end(), "-");
    if (field.size() < 5 || separator == field.end() || field.end() - separator < 3) continue;
    volumes.push_back(
        {Unescape(field[4]), Unescape(*(separator + 1)), "", Unescape(*(separator + 2))});
  }
  return volumes;
}

// The volume labels of the block devices: /dev/disk/by-label holds one link per label, named
// by the label with "\x20" for a space and the like.
std::map<std::string, std::string> LabelsByDevice() {
  std::map<std::string, std::string> labels;
  const QDir byLabel(QStringLiteral("/dev/disk/by-label"));
  for (const QFileInfo& link : byLabel.entryInfoList(QDir::System | QDir::Files)) {
    const std::string device = FileNameBytes(link.canonicalFilePath());
    std::string name = FileNameBytes(link.fileName()), label;
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size()) {
        label += static_cast<char>(std::strtol(name.substr(i + 2, 2).c_str(), nullptr, 16));
        i += 3;
      } else {
        label += name[i];
      }
    }
    labels[device] = label;
  }
  return labels;
}

// Mounts under the system's own folders (/dev/shm, /sys/fs/cgroup, /run/lock, ...) hold no
// files of the user's.
bool IsSystemPlace(const std::string& mountPoint) {
  for (const std::string_view place : {"/dev", "/proc", "/sys", "/var/run", "/var/lock"}) {
    if (mountPoint.starts_with(place) &&
        (mountPoint.size() == place.size() || mountPoint[place.size()] == '/')) {
      return true;
    }
  }
  return false;
}

// The label of the volume's block device, if it has one.
std::string LabelOf(const VolumeDescription& volume) {
  if (!volume.device.starts_with('/')) return {};  // a server's name, not a device
  char* device = realpath(volume.device.c_str(), nullptr);
  if (device == nullptr) return {};
  const std::map<std::string, std::string> labels = LabelsByDevice();
  const auto label = labels.find(device);
  std::free(device);
  return label != labels.end() ? label->second : std::string();
}

}  // namespace

std::vector<VolumeDescription> MountedVolumes() {
  std::vector<VolumeDescription> volumes = MountTable();
  std::erase_if(volumes, [](const VolumeDescription& volume) {
    return IsPseudoFileSystem(volume.fileSystemType) || volume.fileSystemType == "rootfs" ||
           IsSystemPlace(volume.mountPoint);
  });
  KeepLastOfEachMountPoint(volumes);
  for (VolumeDescription& volume : volumes) volume.answered = false;
  return volumes;
}

VolumeDescription AskedVolume(VolumeDescription volume) {
  struct stat status;
  volume.answered = stat(volume.mountPoint.c_str(), &status) == 0;
  volume.holdsFolders = volume.answered && S_ISDIR(status.st_mode);
  if (volume.holdsFolders) volume.label = LabelOf(volume);
  return volume;
}

bool VolumeIsMounted(const std::string& mountPoint) {
  const std::vector<VolumeDescription> table = MountTable();
  return std::any_of(table.begin(), table.end(), [&](const VolumeDescription& volume) {
    return volume.mountPoint == mountPoint;
  });
}

}  // namespace kobalnch
