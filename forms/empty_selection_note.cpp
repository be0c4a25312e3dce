#include "forms/empty_selection_note.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace kobalnch {

void NoteEmptySelection(QAbstractItemView& list, const QString& note) {
  const QString described = list.accessibleDescription();
  const QString noted = note + QLatin1Char(' ') + described;
  const auto follow = [&list, described, noted] {
    const bool none = !list.selectionModel()->hasSelection();
    list.setAccessibleDescription(none ? noted : described);
  };
  QObject::connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, &list, follow);
  // A new reading empties the list without a word about the selection.
  QObject::connect(list.model(), &QAbstractItemModel::modelReset, &list, follow);
  follow();
}

}  // namespace kobalnch
