#include "platform/mounted_volumes.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

#include "platform/current_directory.h"
#include "platform/mount_point.h"

namespace kobalnch {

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
  const QStorageInfo storage(Text(mountPoint));
  return storage.isValid() && storage.isReady() && SameMountPoint(RootPath(storage), mountPoint);
}

}  // namespace kobalnch
