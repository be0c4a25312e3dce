#include "platform/mounted_volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

#include "platform/current_directory.h"

namespace kobalnch {

namespace {

std::string Bytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

// The volume's root as the system writes paths ("C:\\" rather than Qt's "C:/").
std::string RootPath(const QStorageInfo& storage) {
  return Bytes(QDir::toNativeSeparators(storage.rootPath()));
}

}  // namespace

std::vector<VolumeDescription> MountedVolumes() {
  std::vector<VolumeDescription> volumes;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
    if (!storage.isValid() || !storage.isReady()) continue;
    VolumeDescription volume{RootPath(storage), storage.fileSystemType().toStdString(),
                             Bytes(storage.name()), storage.device().toStdString()};
    if (IsPseudoFileSystem(volume.fileSystemType)) continue;
    // Containers bind single files (/etc/hosts) as mounts: they hold no directory to open.
    if (!QFileInfo(storage.rootPath()).isDir()) continue;
    // The same mount point can be listed twice when a volume is mounted over another; the
    // later mount is the one in force.
    volumes.erase(std::remove_if(volumes.begin(), volumes.end(),
                                 [&volume](const VolumeDescription& earlier) {
                                   return earlier.mountPoint == volume.mountPoint;
                                 }),
                  volumes.end());
    volumes.push_back(std::move(volume));
  }
  std::sort(volumes.begin(), volumes.end(),
            [](const VolumeDescription& a, const VolumeDescription& b) {
              return a.mountPoint < b.mountPoint;
            });
  return volumes;
}

bool VolumeIsMounted(const std::string& mountPoint) {
  const QStorageInfo storage(QFile::decodeName(QByteArray::fromStdString(mountPoint)));
  return storage.isValid() && storage.isReady() && Bytes(storage.rootPath()) == mountPoint;
}

}  // namespace kobalnch
