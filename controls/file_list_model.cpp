#include "controls/file_list_model.h"

#include <algorithm>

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
  // Bytes that are not valid UTF-8 show as replacement characters; the bytes themselves stay.
  const std::string_view name = names_[static_cast<std::size_t>(index.row())];
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

int FileListModel::firstRowStartingWith(const QString& letter, int from) const {
  return FirstNameStartingWith(names_, letter, static_cast<std::size_t>(std::max(from, 0)));
}

}  // namespace kobalnch
