#include "controls/file_list_model.h"

#include <algorithm>

#include "controls/listed_name.h"

namespace kobalnch {

void FileListModel::setNames(NameList names) {
  beginResetModel();
  names_ = std::move(names);
  endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(names_.Size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  // Shown so that no name reads as another; the bytes themselves stay.
  return ListedName(names_[static_cast<std::size_t>(index.row())]);
}

int FileListModel::firstRowStartingWith(const QString& letter, int from) const {
  return FirstNameStartingWith(names_, letter, static_cast<std::size_t>(std::max(from, 0)));
}

}  // namespace kobalnch
