// A list view of lines that all have one size, placed by arithmetic: a line's place is its row
// times the line height, so a list of millions of lines arrives without the view visiting each
// of them. (QListView's own layout records the position of every line, a pass on the GUI
// thread that grows with the number of lines, even when they are all alike.) Lines are as wide as
// the view, or as the last line where it is wider (as QListView measures lines of one size);
// the list scrolls by whole lines, as a list box does. The line's size is measured once for
// each change of what it depends on (the lines, the font, the style, the delegate), and a
// fixed line height is taken as it is, without asking the delegate.
#pragma once

#include <QListView>

namespace kobalnch {

class UniformListView : public QListView {
  Q_OBJECT

 public:
  explicit UniformListView(QWidget* parent = nullptr);

  // The height of every line; 0 leaves it to the delegate's size hint.
  void setLineHeight(int height);
  int lineHeight() const { return lineHeight_; }

  void setModel(QAbstractItemModel* model) override;
  void reset() override;

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void doItemsLayout() override;

 protected:
  void changeEvent(QEvent* event) override;
  void updateGeometries() override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  void scrollContentsBy(int dx, int dy) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The size of every line: the last line's size hint (its height the fixed line height, if
  // any), measured once until forgotten.
  QSize lineSize() const;
  QSize measureLine() const;
  void forgetLineSize() { lineSize_ = QSize(); }
  int rows() const;
  int topRow() const;
  // The whole lines that fit into the viewport, at least 1.
  int linesPerPage(int lineHeight) const;
  // The row whose line covers the viewport's `y` (may lie outside the list).
  int rowAtY(int y, int lineHeight) const;
  QRect lineRect(int row, QSize line) const;
  QModelIndex indexOfRow(int row) const;

  int lineHeight_ = 0;
  mutable QSize lineSize_;         // invalid: not measured since the last change
  QObject* modelWatch_ = nullptr;  // the connections to the model's changes
};

}  // namespace kobalnch
