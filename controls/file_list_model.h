// The file list's entries as a list model: the names stay packed as bytes, and only the rows
// that are drawn become text.
#pragma once

#include <QAbstractListModel>

#include "controls/letter_search.h"
#include "platform/folders/name_list.h"

namespace kobalnch {

class FileListModel final : public QAbstractListModel, public LetterSearch {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;
  Q_DISABLE_COPY_MOVE(FileListModel)

  // Replaces every entry at once (one model reset).
  void setNames(NameList names);
  const NameList& names() const { return names_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  int firstRowStartingWith(const QString& letter, int from) const override;

 private:
  NameList names_;
};

}  // namespace kobalnch
