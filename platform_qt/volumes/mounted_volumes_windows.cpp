// Windows: the logical drives. Listing them and their types asks no drive; each drive's label
// (and a network drive's share) is asked by AskedVolume, from a thread of its own, since a
// network drive whose server has gone, or a CD drive spinning up, may keep a caller waiting.
#include <windows.h>
#include <winnetwk.h>

#include "platform/text/utf16_windows.h"
#include "platform_qt/volumes/mounted_volumes.h"

namespace kobalnch {

namespace {

// The file system type that KindOfVolume reads a drive's kind from, by the type the system
// gives the drive; "" for one whose file system only the drive itself can tell.
std::string TypeOfDrive(UINT driveType) {
  switch (driveType) {
    case DRIVE_CDROM:
      return "cdfs";
    case DRIVE_REMOTE:
      return "smb";
    case DRIVE_RAMDISK:
      return "ramfs";
    default:
      return "";
  }
}

// The system's device behind the drive letter (e.g. "\Device\Floppy0", "\Device\HarddiskVolume2").
std::string DeviceOf(const std::wstring& root) {
  const std::wstring letter = root.substr(0, 2);
  wchar_t device[MAX_PATH];
  const DWORD length = QueryDosDeviceW(letter.c_str(), device, MAX_PATH);
  if (length == 0) return {};
  return Narrow(device, static_cast<int>(wcslen(device)));
}

bool IsDrive(const std::wstring& root) {
  const UINT type = GetDriveTypeW(root.c_str());
  return type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR;
}

}  // namespace

std::vector<VolumeDescription> MountedVolumes() {
  std::vector<VolumeDescription> volumes;
  const DWORD drives = GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter) {
    if (!(drives & (1u << letter))) continue;
    const std::wstring root{static_cast<wchar_t>(L'A' + letter), L':', L'\\'};
    if (!IsDrive(root)) continue;
    VolumeDescription volume;
    volume.mountPoint = Narrow(root);
    volume.fileSystemType = TypeOfDrive(GetDriveTypeW(root.c_str()));
    volume.device = DeviceOf(root);
    volume.answered = false;  // its label is asked by AskedVolume
    volumes.push_back(std::move(volume));
  }
  return volumes;
}

VolumeDescription AskedVolume(VolumeDescription volume) {
  const std::wstring root = Widen(volume.mountPoint);
  wchar_t label[MAX_PATH + 1] = L"";
  wchar_t fileSystem[MAX_PATH + 1] = L"";
  // A drive with no medium in it has no label: it reads as one without.
  if (GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                            fileSystem, MAX_PATH + 1)) {
    volume.label = Narrow(label, static_cast<int>(wcslen(label)));
    if (volume.fileSystemType.empty()) {
      volume.fileSystemType = Narrow(fileSystem, static_cast<int>(wcslen(fileSystem)));
    }
  }
  if (GetDriveTypeW(root.c_str()) == DRIVE_REMOTE) {
    // The network name that the drive letter stands for ("\\server\share").
    std::wstring share(MAX_PATH, L'\0');
    DWORD length = static_cast<DWORD>(share.size());
    DWORD result = WNetGetConnectionW(root.substr(0, 2).c_str(), share.data(), &length);
    if (result == ERROR_MORE_DATA) {
      share.resize(length);
      result = WNetGetConnectionW(root.substr(0, 2).c_str(), share.data(), &length);
    }
    if (result == NO_ERROR)
      volume.device = Narrow(share.c_str(), static_cast<int>(wcslen(share.c_str())));
  }
  volume.answered = true;
  return volume;
}

bool VolumeIsMounted(const std::string& mountPoint) {
  // Asked of the system's drive table only, never of the drive: the GUI thread calls it.
  const std::wstring root = Widen(mountPoint);
  if (root.size() != 3 || root[1] != L':') return false;
  wchar_t letter = root[0];
  if (letter >= L'a' && letter <= L'z') letter = static_cast<wchar_t>(letter - L'a' + L'A');
  if (letter < L'A' || letter > L'Z') return false;
  return (GetLogicalDrives() & (1u << (letter - L'A'))) && IsDrive(root);
}

}  // namespace kobalnch
