// Systems other than Linux: the volumes as Qt sees them.
#include "platform_qt/volumes/mounted_volumes.h"

#include <QFileInfo>
#include <QStorageInfo>

#include "platform/volumes/mount_point.h"
#include "platform_qt/text/qt_file_names.h"

namespace kobalnch {

namespace {

// The volume's root as the system writes paths ("C:\\" rather than Qt's "C:/").
std::string RootPath(const QStorageInfo& storage) {
  return SystemSeparators(FileNameBytes(storage.rootPath()));
}

}  // namespace

std::vector<VolumeDescription> MountedVolumes() {
  std::vector<VolumeDescription> volumes;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
    if (!storage.isValid() || !storage.isReady()) continue;
    VolumeDescription volume{RootPath(storage), storage.fileSystemType().toStdString(),
                             FileNameBytes(storage.name()), storage.device().toStdString()};
    if (IsPseudoFileSystem(volume.fileSystemType)) continue;
    if (!QFileInfo(storage.rootPath()).isDir()) continue;
    volumes.push_back(std::move(volume));
  }
  KeepLastOfEachMountPoint(volumes);
  return volumes;
}

bool VolumeIsMounted(const std::string& mountPoint) {
  const QStorageInfo storage(FileNameText(mountPoint));
  return storage.isValid() && storage.isReady() && SameMountPoint(RootPath(storage), mountPoint);
}

VolumeDescription AskedVolume(VolumeDescription volume) { return volume; }

}  // namespace kobalnch
