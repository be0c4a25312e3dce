// The drive selector of the game file browser: a drop-down of the mounted volumes that hold
// files, each shown by its mount point. Choosing one opens the directory last current on it.
#pragma once

#include <QComboBox>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "platform/volumes/volumes.h"

namespace kobalnch {

class OffThreadJob;
class TDirectoryListBox;

class TDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  // Lists the volumes mounted now, at once: a volume that may stop answering is asked from a
  // thread of its own, and its line gets its label when it answers.
  explicit TDriveComboBox(QWidget* parent = nullptr);
  // Lists the given volumes (sorted by mount point) in their place.
  explicit TDriveComboBox(std::vector<VolumeDescription> volumes, QWidget* parent = nullptr);
  ~TDriveComboBox() override;

  // The directory list that follows the chosen volume (may be null). The selector then shows
  // the volume that holds the list's directory.
  void setDirList(TDirectoryListBox* list);
  TDirectoryListBox* dirList() const { return dirList_; }

  // Chooses the volume at `index`, as the user does in the drop-down: the selector shows it,
  // then the directory list opens its remembered directory. Raises EInOutError when the volume
  // is gone ("Invalid drive"); the one already shown does nothing.
  void chooseVolume(int index);

  // The volumes listed, in the order of the lines, and the directory remembered on each.
  const std::vector<VolumeDescription>& volumes() const { return volumes_; }
  std::string rememberedDirectory(int index) const;

 private:
  // Fills the drop-down with `volumes` (sorted by mount point) and shows the one that holds the
  // current directory, which is remembered on it.
  void setVolumes(std::vector<VolumeDescription> volumes);
  // Asks the volumes that have not answered yet, each from a thread of its own.
  void askUnanswered();
  // Takes the volume's line out of the list (it holds no folder).
  void hideVolume(int index);
  // The line of the volume at `index` as it reads now.
  void showVolume(int index);
  // Follows the directory list: remembers its directory on its volume and shows that volume.
  void followDirList();

  std::vector<VolumeDescription> volumes_;
  std::vector<std::string> remembered_;
  int shown_ = -1;
  QPointer<TDirectoryListBox> dirList_;
  std::vector<std::unique_ptr<OffThreadJob>> questions_;
};

}  // namespace kobalnch
