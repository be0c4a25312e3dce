#include "controls/directory_lines_model.h"

#include <algorithm>

#include "controls/listed_name.h"
#include "platform/folders/current_directory.h"
#include "platform/folders/paths.h"
#include "resources/stored_pictures.h"

namespace kobalnch {

DirectoryLinesModel::DirectoryLinesModel(QObject* parent)
    : QAbstractListModel(parent),
      openFolder_(StoredIcon(u"folder-open")),
      currentFolder_(StoredIcon(u"folder-current")),
      closedFolder_(StoredIcon(u"folder-closed")) {}

void DirectoryLinesModel::setDirectory(const std::string& directory) {
  beginResetModel();
  directory_ = directory;
  levelEnds_.clear();
  const std::size_t root = RootLength(directory_);
  levelEnds_.push_back(root);
  for (std::size_t start = root; start < directory_.size();) {
    std::size_t end = directory_.find(kPathSeparator, start);
    if (end == std::string::npos) end = directory_.size();
    if (end > start) levelEnds_.push_back(end);
    start = end + 1;
  }
  subDirectories_ = NameList();
  endResetModel();
}

void DirectoryLinesModel::setSubDirectories(NameList subDirectories) {
  if (!subDirectories_.Empty()) {
    const int first = currentRow() + 1;
    beginRemoveRows(QModelIndex(), first, rowCount() - 1);
    subDirectories_ = NameList();
    endRemoveRows();
  }
  if (subDirectories.Empty()) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(subDirectories.Size()) - 1);
  subDirectories_ = std::move(subDirectories);
  endInsertRows();
}

int DirectoryLinesModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(levelEnds_.size() + subDirectories_.Size());
}

DirectoryLineKind DirectoryLinesModel::kindOfRow(int row) const {
  if (row < currentRow()) return DirectoryLineKind::Open;
  if (row == currentRow()) return DirectoryLineKind::Current;
  return DirectoryLineKind::Closed;
}

int DirectoryLinesModel::levelOfRow(int row) const { return std::clamp(row, 0, currentRow() + 1); }

std::string DirectoryLinesModel::textOfRow(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  if (row > currentRow()) {
    return std::string(subDirectories_[static_cast<std::size_t>(row - currentRow() - 1)]);
  }
  if (row == 0) return directory_.substr(0, levelEnds_[0]);
  const std::size_t start = levelEnds_[row - 1] + (row == 1 ? 0 : 1);
  return directory_.substr(start, levelEnds_[row] - start);
}

std::string DirectoryLinesModel::pathOfRow(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  if (row > currentRow()) return JoinPath(directory_, textOfRow(row));
  return directory_.substr(0, levelEnds_[row]);
}

int DirectoryLinesModel::firstRowStartingWith(const QString& letter, int from) const {
  for (int row = std::max(from, 0); row <= currentRow(); ++row) {
    if (data(index(row), Qt::DisplayRole).toString().startsWith(letter, Qt::CaseInsensitive)) {
      return row;
    }
  }
  const int first = currentRow() + 1;
  const int found = FirstNameStartingWith(subDirectories_, letter,
                                          static_cast<std::size_t>(std::max(from - first, 0)));
  return found < 0 ? -1 : first + found;
}

QVariant DirectoryLinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int row = index.row();
  switch (role) {
    case Qt::DisplayRole:
      return ListedName(ShownCase(textOfRow(row)));
    case Qt::DecorationRole:
      switch (kindOfRow(row)) {
        case DirectoryLineKind::Open:
          return openFolder_;
        case DirectoryLineKind::Current:
          return currentFolder_;
        case DirectoryLineKind::Closed:
          return closedFolder_;
      }
      return {};
    case kLevelRole:
      return levelOfRow(row);
    case kLineKindRole:
      return static_cast<int>(kindOfRow(row));
    default:
      return {};
  }
}

}  // namespace kobalnch
