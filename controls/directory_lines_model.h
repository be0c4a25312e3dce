// The directory list's lines: one per level from the root down to the current directory, then
// the current directory's sub-directories.
#pragma once

#include <QAbstractListModel>
#include <QIcon>

#include <string>
#include <vector>

#include "platform/name_list.h"

namespace kobalnch {

// What a line stands for, and so which picture it shows.
enum class DirectoryLineKind { Open, Current, Closed };

// Model roles beside the display text and picture; the level is kLevelRole.
inline constexpr int kLineKindRole = Qt::UserRole + 2;  // a DirectoryLineKind as int

class DirectoryLinesModel : public QAbstractListModel {
 public:
  explicit DirectoryLinesModel(QObject* parent = nullptr);

  // Rebuilds the lines for `directory`, an absolute path as the system gives it.
  void setDirectory(const std::string& directory);
  const std::string& directory() const { return directory_; }

  int currentRow() const { return static_cast<int>(levelEnds_.size()) - 1; }
  // The directory that opening the line at `row` enters, and the line's text, level and kind
  // (text and path "" for a row outside the list).
  std::string pathOfRow(int row) const;
  DirectoryLineKind kindOfRow(int row) const;
  int levelOfRow(int row) const;
  std::string textOfRow(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::string directory_;
  // Where each level's path ends in directory_: the root's first, the current directory's last.
  std::vector<std::size_t> levelEnds_;
  NameList subDirectories_;
  QIcon openFolder_, currentFolder_, closedFolder_;
};

}  // namespace kobalnch
