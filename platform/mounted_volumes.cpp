#include "platform/mounted_volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef __linux__
#include <mntent.h>
#include <sys/stat.h>
#endif

#include <algorithm>

#include "platform/current_directory.h"
#include "platform/file_name_quoting.h"

namespace kobalnch {

namespace {

std::string Bytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

// The volume's root as the system writes paths ("C:\\" rather than Qt's "C:/").
std::string RootPath(const QStorageInfo& storage) {
  return Bytes(QDir::toNativeSeparators(storage.rootPath()));
}

bool ValidUtf8(const std::string& text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

// The mounts whose mount point is not valid UTF-8 text: Qt's list cannot name them (it turns
// such bytes into replacement characters), so they are read from the system's table as bytes.
std::vector<VolumeDescription> MountsNamedInOtherBytes() {
  std::vector<VolumeDescription> volumes;
#ifdef __linux__
  std::FILE* table = ::setmntent("/proc/self/mounts", "r");
  if (table == nullptr) return volumes;
  while (const mntent* entry = ::getmntent(table)) {
    const std::string mountPoint = entry->mnt_dir;
    struct stat status {};
    if (ValidUtf8(mountPoint) || ::stat(mountPoint.c_str(), &status) != 0 ||
        !S_ISDIR(status.st_mode)) {
      continue;
    }
    volumes.push_back({mountPoint, entry->mnt_type, std::string(), entry->mnt_fsname});
  }
  ::endmntent(table);
#endif
  return volumes;
}

}  // namespace

std::vector<VolumeDescription> MountedVolumes() {
  std::vector<VolumeDescription> volumes;
  std::vector<VolumeDescription> found;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
    if (!storage.isValid() || !storage.isReady()) continue;
    // Containers bind single files (/etc/hosts) as mounts: they hold no directory to open.
    if (!QFileInfo(storage.rootPath()).isDir()) continue;
    found.push_back({RootPath(storage), storage.fileSystemType().toStdString(),
                     Bytes(storage.name()), storage.device().toStdString()});
  }
  for (VolumeDescription& volume : MountsNamedInOtherBytes()) found.push_back(std::move(volume));
  for (VolumeDescription& volume : found) {
    if (IsPseudoFileSystem(volume.fileSystemType)) continue;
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
  if (!ValidUtf8(mountPoint)) {
    const std::vector<VolumeDescription> others = MountsNamedInOtherBytes();
    return std::any_of(others.begin(), others.end(), [&](const VolumeDescription& volume) {
      return volume.mountPoint == mountPoint;
    });
  }
  const QStorageInfo storage(QFile::decodeName(QByteArray::fromStdString(mountPoint)));
  return storage.isValid() && storage.isReady() && Bytes(storage.rootPath()) == mountPoint;
}

}  // namespace kobalnch
