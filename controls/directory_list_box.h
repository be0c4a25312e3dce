// The directory list of the game file browser: the path from the root down to the current
// directory, and the current directory's sub-directories. Its directory is always the process's
// current directory, and every change reaches the linked file list. The sub-directories are
// read on a thread of their own (by the file list's reading, when one is linked), with a busy
// pointer over the list until they arrive.
#pragma once

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

#include "controls/directory_lines_model.h"
#include "controls/file_list_box.h"
#include "controls/uniform_list_view.h"

namespace kobalnch {

class DirectoryProbe;
class FolderReading;
class ListItemDelegate;

class TDirectoryListBox : public UniformListView {
  Q_OBJECT
  // Settable from a form definition too.
  Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);
  ~TDirectoryListBox() override;

  // The file list that follows this list's directory (may be null).
  void setFileList(TFileListBox* list);
  TFileListBox* fileList() const { return fileList_; }

  std::string directory() const;
  // Makes `dir` the current directory (raises EInOutError when the system refuses, changing
  // nothing), rebuilds the lines and has the file list read it. The directory already shown
  // does nothing. A directory on a volume that does not answer at once is entered when it
  // answers (isOpening() until then, with a busy pointer); another change meanwhile abandons it.
  void setDirectory(const std::string& dir);
  bool isOpening() const { return opening_ != nullptr; }

  // Opens the line at `row`, as a double click or the Enter key does: the root line the root, a
  // path line that directory, a sub-directory line that sub-directory.
  void openItem(int row);

  // Whether the sub-directories of the current directory are still being read.
  bool isReading() const { return subDirectoriesPending_ || opening_ != nullptr; }

  // The height of each line in pixels (0: as the font needs).
  void setItemHeight(int height);
  int itemHeight() const;

  // The lines, for those who read the list: the current directory's row, each row's text
  // (bytes as stored), its indentation level and its kind.
  int count() const;
  int currentDirectoryRow() const;
  std::string lineText(int row) const;
  int lineLevel(int row) const;
  DirectoryLineKind lineKind(int row) const;

 signals:
  // The current directory changed (after the lines were rebuilt, before the file list reads).
  void directoryChanged();
  // The current directory's sub-directories are in the list, or a directory waiting for its
  // volume has been entered or has failed.
  void readingFinished();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Enters `dir` now: the change that setDirectory describes.
  void enter(const std::string& dir);
  void highlightCurrentLine();
  void showBusy();
  // Has the sub-directories of the current directory read: by the file list's reading where it
  // follows, else by a reading of this list's own.
  void readSubDirectories();
  void readOwnSubDirectories();
  TFileListBox::SubDirectoriesTaker subDirectoriesTaker();
  void takeSubDirectories(NameList names);

  DirectoryLinesModel* model_;
  ListItemDelegate* delegate_;
  QPointer<TFileListBox> fileList_;
  bool subDirectoriesPending_ = false;
  bool suppliedByFileList_ = false;
  std::unique_ptr<FolderReading> reading_;
  std::unique_ptr<DirectoryProbe> opening_;  // a directory waiting for its volume's answer
};

}  // namespace kobalnch
