// The keys of every file dialog in the game file browser: Backspace and Alt+Up, in the directory
// list or the file list, go up to the parent folder of the one shown (nothing at the root).
#pragma once

#include <QObject>

namespace kobalnch {

class TDirectoryListBox;
class TFileListBox;

class ParentFolderKeys : public QObject {
  Q_OBJECT

 public:
  // Watches both lists; the parent folder is the directory list's line above the folder shown.
  // The object lives as long as `owner`.
  ParentFolderKeys(TDirectoryListBox& directories, TFileListBox& files, QObject* owner);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDirectoryListBox& directories_;
};

}  // namespace kobalnch
