#include "controls/list_item_delegate.h"

namespace kobalnch {

namespace {

int IndentOf(const QModelIndex& index) {
  return index.data(kLevelRole).toInt() * ListItemDelegate::kIndentStep;
}

}  // namespace

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem indented(option);
  indented.rect.setLeft(option.rect.left() + IndentOf(index));
  QStyledItemDelegate::paint(painter, indented, index);
}

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.rwidth() += IndentOf(index);
  if (itemHeight_ > 0) size.setHeight(itemHeight_);
  return size;
}

}  // namespace kobalnch
