// The directory list's lines: one per level from the root down to the current directory, then
// the current directory's sub-directories.
#pragma once

#include <QAbstractListModel>
#include <QIcon>

#include <string>
#include <vector>

#include "controls/letter_search.h"
#include "platform/folders/name_list.h"

namespace kobalnch {

// What a line stands for, and so which picture it shows.
enum class DirectoryLineKind { Open, Current, Closed };

// The roles of the browser's list lines beside the display text and the picture.
enum ItemRole : int {
  kLevelRole = Qt::UserRole + 1,  // the line's indentation level (lines without it sit at 0)
  kLineKindRole,                  // a DirectoryLineKind as int
};

class DirectoryLinesModel final : public QAbstractListModel, public LetterSearch {
  Q_OBJECT

 public:
  explicit DirectoryLinesModel(QObject* parent = nullptr);
  Q_DISABLE_COPY_MOVE(DirectoryLinesModel)

  // Rebuilds the lines for `directory`, an absolute path as the system gives it: the path lines
  // at once; the sub-directories follow with setSubDirectories.
  void setDirectory(const std::string& directory);
  const std::string& directory() const { return directory_; }
  // Adds the current directory's sub-directories below its line (the other lines, and so the
  // highlight, stay).
  void setSubDirectories(NameList subDirectories);

  int currentRow() const { return static_cast<int>(levelEnds_.size()) - 1; }
  // The directory that opening the line at `row` enters, and the line's text, level and kind
  // (text and path "" for a row outside the list).
  std::string pathOfRow(int row) const;
  DirectoryLineKind kindOfRow(int row) const;
  int levelOfRow(int row) const;
  std::string textOfRow(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The path lines are few and walked; the sub-directories are searched by halves.
  int firstRowStartingWith(const QString& letter, int from) const override;

 private:
  std::string directory_;
  // Where each level's path ends in directory_: the root's first, the current directory's last.
  std::vector<std::size_t> levelEnds_;
  NameList subDirectories_;
  QIcon openFolder_, currentFolder_, closedFolder_;
};

}  // namespace kobalnch
