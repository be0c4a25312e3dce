// The drive selector of the game file browser: a drop-down of the mounted volumes that hold
// files, each shown by its mount point. Choosing one opens the directory last current on it.
#pragma once

#include <QComboBox>

#include <string>
#include <vector>

#include "platform/volumes.h"

namespace kobalnch {

class TDirectoryListBox;

class TDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  // Lists the volumes mounted now.
  explicit TDriveComboBox(QWidget* parent = nullptr);
  // Lists the given volumes (sorted by mount point) in their place.
  explicit TDriveComboBox(std::vector<VolumeDescription> volumes, QWidget* parent = nullptr);

  // The directory list that follows the chosen volume (may be null). The selector then shows
  // the volume that holds the list's directory.
  void setDirList(TDirectoryListBox* list);
  TDirectoryListBox* dirList() const { return dirList_; }

  // Chooses the volume at `index`, as the user does in the drop-down: the selector shows it,
  // then its remembered directory is opened. Raises EInOutError when the volume is gone
  // ("Invalid drive") or the system refuses the directory; the one already shown does nothing.
  void chooseVolume(int index);

  // The volumes listed, in the order of the lines, and the directory remembered on each.
  const std::vector<VolumeDescription>& volumes() const { return volumes_; }
  std::string rememberedDirectory(int index) const;

 private:
  // Fills the drop-down with `volumes` (sorted by mount point) and shows the one that holds the
  // current directory, which is remembered on it.
  void setVolumes(std::vector<VolumeDescription> volumes);
  // Follows the directory list: remembers its directory on its volume and shows that volume.
  void followDirList();

  std::vector<VolumeDescription> volumes_;
  std::vector<std::string> remembered_;
  int shown_ = -1;
  TDirectoryListBox* dirList_ = nullptr;
};

}  // namespace kobalnch
