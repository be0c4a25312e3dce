// The file list of the game file browser: the ordinary files of one directory that match the
// mask, sorted, at most one selected.
#pragma once

#include <QListView>

#include <string>

namespace kobalnch {

class FileListModel;
class ListItemDelegate;

class TFileListBox : public QListView {
  Q_OBJECT
  // Settable from a form definition too.
  Q_PROPERTY(QString mask READ mask WRITE setMask)
  Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

 public:
  explicit TFileListBox(QWidget* parent = nullptr);

  // The patterns, separated by ";". Setting the same text byte for byte does nothing; any other
  // text is stored and the list read afresh.
  QString mask() const { return mask_; }
  void setMask(const QString& mask);

  // The directory listed, as bytes. A different directory is read afresh; the same one (compared
  // as the file system compares names) is not.
  std::string directory() const { return directory_; }
  void setDirectory(const std::string& dir);

  // "" when no entry is selected; otherwise the directory joined with the entry's exact bytes.
  std::string fileName() const;

  // Reads the directory afresh: makes it the current directory (raises EInOutError when the
  // system refuses), empties the list, fills it and selects nothing. A directory that cannot be
  // listed leaves the list empty.
  void update();
  using QListView::update;  // the repaint overloads stay reachable

  // The height of each line in pixels (0: as the font needs).
  void setItemHeight(int height);
  int itemHeight() const;

  // The number of entries, and the entry's text at a row as bytes ("" outside the list).
  int count() const;
  std::string entry(int row) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Reads now if the list has been shown once already; before that, the first show reads.
  void readIfShown();

  FileListModel* model_;
  ListItemDelegate* delegate_;
  QString mask_ = QStringLiteral("*.pce");
  std::string directory_;
  bool shownOnce_ = false;
};

}  // namespace kobalnch
