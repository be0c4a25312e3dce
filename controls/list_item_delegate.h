// Draws the lines of the browser's lists: a fixed item height, and an indentation per level for
// the directory list.
#pragma once

#include <QStyledItemDelegate>

namespace kobalnch {

// The model role that gives a line's indentation level (an int); lines without it sit at 0.
inline constexpr int kLevelRole = Qt::UserRole + 1;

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
