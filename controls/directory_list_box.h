// The directory list of the game file browser: the path from the root down to the folder
// listing's directory, and that directory's sub-directories. It shows what its folder listing
// reads (a listing of its own until it is given one to share, which its file list then shares
// too) and forwards the folders the user opens; the listing enters them off the GUI thread.
#pragma once

#include <QPointer>

#include <string>

#include "controls/folder_listing.h"

#include "controls/directory_lines_model.h"
#include "controls/file_list_box.h"
#include "controls/folder_list_box.h"

namespace kobalnch {

class TDirectoryListBox : public FolderListBox {
  Q_OBJECT
  // Settable from a form definition too.
  Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);
  ~TDirectoryListBox() override;

  // The folder listing this list shows, from now on (its own one is dropped); the linked file
  // list shares it.
  void setListing(FolderListing* listing);

  // The file list that follows this list's directory (may be null): it shares the listing.
  void setFileList(TFileListBox* list);
  TFileListBox* fileList() const { return fileList_; }

  std::string directory() const;
  // Opens `dir` (relative ones from the directory shown): the listing enters it off the GUI
  // thread (isOpening() until then, with a busy pointer once that lasts), then the lines are
  // rebuilt and the file list reads it. The directory already shown does nothing. When the
  // system refuses, the error report says why and nothing changes; another change meanwhile
  // gives this one up.
  void setDirectory(const std::string& dir);
  bool isOpening() const;

  // Opens the line at `row`, as a double click or the Enter key does: the root line the root, a
  // path line that directory, a sub-directory line that sub-directory.
  void openItem(int row);

  // Whether a change is under way or the sub-directories are still being read.
  bool isReading() const;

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
  // The directory shown changed (after the lines were rebuilt).
  void directoryChanged();
  // The change or reading under way has ended: the sub-directories are in the list, or it was
  // refused.
  void readingFinished();

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void readingStarted() override;
  void takeListed() override;
  void readingEnded() override;
  void highlightCurrentLine();

  DirectoryLinesModel* model_;
  QPointer<TFileListBox> fileList_;
};

}  // namespace kobalnch
