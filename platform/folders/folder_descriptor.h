// A folder held by one descriptor: opened once, then made current and read through that
// descriptor, so that neither the length of its name nor a rename between look-ups can split
// the folder shown, the folder read and the current directory. POSIX only.
#pragma once

#include <string>

namespace kobalnch {

class FolderDescriptor {
 public:
  FolderDescriptor() = default;
  explicit FolderDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~FolderDescriptor();
  FolderDescriptor(FolderDescriptor&& other) noexcept;
  FolderDescriptor& operator=(FolderDescriptor&& other) noexcept;
  FolderDescriptor(const FolderDescriptor&) = delete;
  FolderDescriptor& operator=(const FolderDescriptor&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }
  int Get() const { return descriptor_; }

 private:
  int descriptor_ = -1;
};

// The calls that may wait on the folder's volume, each raising EInOutError (directory table
// entry) with the system's message when refused.

// Opens the folder at `path` (absolute, or relative to the current directory).
FolderDescriptor OpenFolder(const std::string& path);
// Another descriptor of the same folder, whatever its name is now.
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
// Makes the folder the process's current directory.
void EnterFolder(const FolderDescriptor& folder);

}  // namespace kobalnch
