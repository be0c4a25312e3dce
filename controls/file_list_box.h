// The file list of the game file browser: the ordinary files of one directory that match the
// mask, sorted, at most one selected. The entries are read on a thread of their own; the list
// is empty, with a busy pointer over it, until they arrive.
#pragma once

#include <QListView>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/name_list.h"

namespace kobalnch {

class FileListModel;
class FolderReading;
class ListItemDelegate;
struct DirectoryContents;

class TFileListBox : public QListView {
  Q_OBJECT
  // Settable from a form definition too.
  Q_PROPERTY(QString mask READ mask WRITE setMask)
  Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

 public:
  explicit TFileListBox(QWidget* parent = nullptr);
  ~TFileListBox() override;

  // The patterns, separated by ";". Setting the same text byte for byte does nothing; any other
  // text is stored and the list read afresh.
  QString mask() const { return mask_; }
  void setMask(const QString& mask);

  // The directory listed, as bytes. A different directory is read afresh; the same one (compared
  // as the file system compares names) is not.
  std::string directory() const { return directory_; }
  void setDirectory(const std::string& dir);

  // Gets the sub-directories that a reading of this list found, for the directory list that
  // follows the same directory; nullopt when they will not come (read them yourself).
  using SubDirectoriesTaker = std::function<void(std::optional<NameList>)>;
  // As setDirectory, but the reading (now, or at the first showing) also collects the
  // sub-directories for `taker`: one pass over the directory serves both lists. Returns false,
  // calling nothing, when no reading follows (the directory is the one already listed).
  bool followDirectory(const std::string& dir, SubDirectoriesTaker taker);

  // "" when no entry is selected; otherwise the directory joined with the entry's exact bytes.
  std::string fileName() const;

  // Reads the directory afresh: makes it the current directory (raises EInOutError when the
  // system refuses), empties the list and selects nothing; the entries follow from a thread of
  // their own (readingFinished). A directory that cannot be listed leaves the list empty.
  void reread();
  // Whether a reading is under way.
  bool isReading() const { return reading_ != nullptr; }

  // The height of each line in pixels (0: as the font needs).
  void setItemHeight(int height);
  int itemHeight() const;

  // The number of entries, and the entry's text at a row as bytes ("" outside the list).
  int count() const;
  std::string entry(int row) const;

 signals:
  // The entries of a reading are in the list.
  void readingFinished();

 protected:
  void showEvent(QShowEvent* event) override;
  // With the focus and nothing selected, the list shows a focus frame inside its border: no
  // line has the caret then, and the keyboard user still sees where the focus is.
  void paintEvent(QPaintEvent* event) override;

 private:
  // Reads now if the list has been shown once already; before that, the first show reads.
  void readIfShown();
  void startReading(SubDirectoriesTaker taker);
  void finishReading(DirectoryContents contents);
  // Drops the reading under way; its sub-directories, if someone waits for them, will not come.
  void abandonReading();

  FileListModel* model_;
  ListItemDelegate* delegate_;
  QString mask_ = QStringLiteral("*.pce");
  std::string directory_;
  bool shownOnce_ = false;
  std::unique_ptr<FolderReading> reading_;
  std::string readingDirectory_;
  SubDirectoriesTaker readingTaker_;  // of the reading under way
  SubDirectoriesTaker pendingTaker_;  // for the first showing's reading
};

}  // namespace kobalnch
