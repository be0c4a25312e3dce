// Draws the lines of the browser's lists: a fixed item height, and an indentation per level for
// the directory list.
#pragma once

#include <QStyledItemDelegate>

#include "controls/directory_lines_model.h"  // the item roles

namespace kobalnch {

class ListItemDelegate : public QStyledItemDelegate {
 public:
  explicit ListItemDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  // 0 keeps the height the style gives the font.
  void setItemHeight(int height) { itemHeight_ = height; }
  int itemHeight() const { return itemHeight_; }

  static constexpr int kIndentStep = 10;  // pixels per level

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int itemHeight_ = 0;
};

}  // namespace kobalnch
