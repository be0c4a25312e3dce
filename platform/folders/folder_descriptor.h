// A folder held by one descriptor (on Windows a directory handle): opened once, then made
// current and read through it, so that neither the length of its name nor a rename between
// look-ups can split the folder shown, the folder read and the current directory.
#pragma once

#include <string>

namespace kobalnch {

// The system's hold on an open folder: a descriptor, or on Windows a directory handle (HANDLE).
#ifdef _WIN32
using NativeFolder = void*;
inline constexpr NativeFolder kNoFolder = nullptr;
#else
using NativeFolder = int;
inline constexpr NativeFolder kNoFolder = -1;
#endif

class FolderDescriptor {
 public:
  FolderDescriptor() = default;
  explicit FolderDescriptor(NativeFolder descriptor) : descriptor_(descriptor) {}
  ~FolderDescriptor();
  FolderDescriptor(FolderDescriptor&& other) noexcept;
  FolderDescriptor& operator=(FolderDescriptor&& other) noexcept;
  FolderDescriptor(const FolderDescriptor&) = delete;
  FolderDescriptor& operator=(const FolderDescriptor&) = delete;

  bool IsOpen() const { return descriptor_ != kNoFolder; }
  NativeFolder Get() const { return descriptor_; }

 private:
  NativeFolder descriptor_ = kNoFolder;
};

// The calls that may wait on the folder's volume, each raising EInOutError (directory table
// entry) with the system's message when refused.

// Opens the folder at `path` (absolute, or relative to the current directory).
FolderDescriptor OpenFolder(const std::string& path);
// Another descriptor of the same folder, whatever its name is now (on Windows opened by its
// present path and checked to be the same folder).
FolderDescriptor ReopenFolder(const FolderDescriptor& folder);
// The folder's absolute path as the system knows it (links resolved, no "..").
std::string FolderPath(const FolderDescriptor& folder);
// FolderPath, checked against the folder itself: its volume still mounted (else EVolumeGone)
// and the path naming this very folder (same device and inode), so that a path never names
// another folder than the one held.
std::string VerifiedFolderPath(const FolderDescriptor& folder);
// Whether the folder's volume has been taken away (it is no longer among the mounted volumes);
// it asks no volume.
bool VolumeGone(const FolderDescriptor& folder);
// Asks whether the folder may be made current (the check that entering it makes), so that
// entering it afterwards is quick.
void CheckEnterable(const FolderDescriptor& folder);
// Makes the folder the process's current directory (on Windows by its path, checked to lead to
// this very folder, since the system enters folders by name only).
void EnterFolder(const FolderDescriptor& folder);

}  // namespace kobalnch
