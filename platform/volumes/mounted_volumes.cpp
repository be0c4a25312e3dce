#include "platform/volumes/mounted_volumes.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

#ifdef __linux__
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#endif

#include "platform/folders/current_directory.h"
#include "platform/volumes/mount_point.h"

namespace kobalnch {

namespace {

// The same mount point can be listed twice when a volume is mounted over another; the later
// mount is the one in force. Sorted by mount point.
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

}  // namespace

#ifdef __linux__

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
    const std::string device = QFile::encodeName(link.canonicalFilePath()).toStdString();
    std::string name = QFile::encodeName(link.fileName()).toStdString(), label;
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

// Whether the volume's mount point is a directory: containers bind single files (/etc/hosts)
// as mounts, which hold no folder to open.
bool MountsADirectory(const std::string& mountPoint) {
  struct stat status;
  return stat(mountPoint.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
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
  std::vector<VolumeDescription> listed;
  for (VolumeDescription& volume : volumes) {
    if (VolumeMayStopAnswering(volume.fileSystemType)) {
      volume.answered = false;  // listed at once; asked from a thread of its own
    } else {
      if (!MountsADirectory(volume.mountPoint)) continue;
      volume = AskedVolume(std::move(volume));
    }
    listed.push_back(std::move(volume));
  }
  return listed;
}

VolumeDescription AskedVolume(VolumeDescription volume) {
  volume.answered = MountsADirectory(volume.mountPoint);
  if (volume.answered) volume.label = LabelOf(volume);
  return volume;
}

bool VolumeIsMounted(const std::string& mountPoint) {
  const std::vector<VolumeDescription> table = MountTable();
  return std::any_of(table.begin(), table.end(), [&](const VolumeDescription& volume) {
    return volume.mountPoint == mountPoint;
  });
}

#else  // Qt's view of the volumes

namespace {

// The program's bytes for a system text: UTF-8 on Windows, as the rest of the Windows layer takes
// it (QFile::encodeName would give the ANSI code page there); the file-name bytes elsewhere.
std::string Bytes(const QString& text) {
#ifdef _WIN32
  return text.toStdString();
#else
  return QFile::encodeName(text).toStdString();
#endif
}

QString Text(const std::string& bytes) {
#ifdef _WIN32
  return QString::fromStdString(bytes);
#else
  return QFile::decodeName(QByteArray::fromStdString(bytes));
#endif
}

// The volume's root as the system writes paths ("C:\\" rather than Qt's "C:/").
std::string RootPath(const QStorageInfo& storage) {
  return SystemSeparators(Bytes(storage.rootPath()));
}

}  // namespace

std::vector<VolumeDescription> MountedVolumes() {
  std::vector<VolumeDescription> volumes;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
    if (!storage.isValid() || !storage.isReady()) continue;
    VolumeDescription volume{RootPath(storage), storage.fileSystemType().toStdString(),
                             Bytes(storage.name()), storage.device().toStdString()};
    if (IsPseudoFileSystem(volume.fileSystemType)) continue;
    if (!QFileInfo(storage.rootPath()).isDir()) continue;
    volumes.push_back(std::move(volume));
  }
  KeepLastOfEachMountPoint(volumes);
  return volumes;
}

bool VolumeIsMounted(const std::string& mountPoint) {
  const QStorageInfo storage(Text(mountPoint));
  return storage.isValid() && storage.isReady() && SameMountPoint(RootPath(storage), mountPoint);
}

VolumeDescription AskedVolume(VolumeDescription volume) { return volume; }

#endif

}  // namespace kobalnch
