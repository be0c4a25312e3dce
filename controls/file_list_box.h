// The file list of the game file browser: the ordinary files of the folder listing's directory
// that match the mask, sorted, at most one selected. It shows what its folder listing reads (a
// listing of its own until it is given one to share) and forwards what the user asks for.
#pragma once

#include <QPointer>

#include <string>

#include "controls/folder_list_box.h"
#include "controls/folder_listing.h"

namespace kobalnch {

class FileListModel;

class TFileListBox : public FolderListBox {
  Q_OBJECT
  // Settable from a form definition too.
  Q_PROPERTY(QString mask READ mask WRITE setMask)
  Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

 public:
  explicit TFileListBox(QWidget* parent = nullptr);
  ~TFileListBox() override;

  // The folder listing whose files this list shows, from now on (its own one is dropped).
  void setListing(FolderListing* listing);

  // The patterns, separated by ";". Setting the same text byte for byte does nothing; any other
  // text is stored and the list read afresh.
  QString mask() const;
  void setMask(const QString& mask);

  // The directory listed, as bytes: absolute. Another directory (relative ones are taken from
  // the one listed) is entered and read, off the GUI thread; the same one is not.
  std::string directory() const;
  void setDirectory(const std::string& dir);

  // "" when no entry is selected or a reading is under way; otherwise the directory joined with
  // the entry's exact bytes (also while another folder is being opened: the folder shown and
  // its selection stay until it is entered). While the start folder's first reading is under way:
  // the start file, so that a Run launches it.
  std::string fileName() const;

  // Reads the directory afresh (both lists of the listing): the entries follow from a thread of
  // their own (readingFinished), with nothing selected. A directory that cannot be listed
  // leaves the list empty.
  void reread();
  // Whether a change or a reading is under way.
  bool isReading() const;

  // The height of each line in pixels (0: as the font needs).
  void setItemHeight(int height);
  int itemHeight() const;

  // The number of entries, and the entry's text at a row as bytes ("" outside the list).
  int count() const;
  std::string entry(int row) const;

 signals:
  // The change or reading under way has ended: its entries are in the list, or it was refused.
  void readingFinished();

 protected:
  void showEvent(QShowEvent* event) override;
  // With the focus and nothing selected, the list shows a focus frame inside its border: no
  // line has the caret then, and the keyboard user still sees where the focus is.
  void paintEvent(QPaintEvent* event) override;

 private:
  void readingStarted() override;
  void takeListed() override;
  void readingEnded() override;
  void selectEntry(const std::string& name);

  FileListModel* model_;
};

}  // namespace kobalnch
