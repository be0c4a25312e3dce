#include "controls/uniform_list_view.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <QStylePainter>

#include <algorithm>

namespace kobalnch {

UniformListView::UniformListView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  setVerticalScrollMode(ScrollPerItem);
}

void UniformListView::setLineHeight(int height) {
  lineHeight_ = height;
  forgetLineSize();
  scheduleDelayedItemsLayout();
}

void UniformListView::setModel(QAbstractItemModel* model) {
  delete modelWatch_;
  modelWatch_ = nullptr;
  forgetLineSize();
  if (model != nullptr) {
    // Any change of the lines may change the last line, which gives the width; connected
    // before the view's own handlers, so that none of them meets the old size.
    modelWatch_ = new QObject(this);
    const auto forget = [this] { forgetLineSize(); };
    connect(model, &QAbstractItemModel::rowsInserted, modelWatch_, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, modelWatch_, forget);
    connect(model, &QAbstractItemModel::rowsMoved, modelWatch_, forget);
    connect(model, &QAbstractItemModel::dataChanged, modelWatch_, forget);
    connect(model, &QAbstractItemModel::layoutChanged, modelWatch_, forget);
    connect(model, &QAbstractItemModel::modelReset, modelWatch_, forget);
  }
  QListView::setModel(model);
}

void UniformListView::reset() {
  forgetLineSize();
  QListView::reset();
}

void UniformListView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    forgetLineSize();
  }
  QListView::changeEvent(event);
}

QRect UniformListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn() ||
      isIndexHidden(index)) {
    return {};
  }
  return lineRect(index.row(), lineSize());
}

void UniformListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn()) return;
  executeDelayedItemsLayout();  // the scroll range of the lines the model has now
  const int page = linesPerPage(lineSize().height());
  const int row = index.row();
  int top = topRow();
  switch (hint) {
    case EnsureVisible:
      if (row < top) top = row;
      if (row >= top + page) top = row - page + 1;
      break;
    case PositionAtTop:
      top = row;
      break;
    case PositionAtBottom:
      top = row - page + 1;
      break;
    case PositionAtCenter:
      top = row - page / 2;
      break;
  }
  verticalScrollBar()->setValue(top);
}

QModelIndex UniformListView::indexAt(const QPoint& point) const {
  const QModelIndex index = indexOfRow(rowAtY(point.y(), lineSize().height()));
  return visualRect(index).contains(point) ? index : QModelIndex();
}

// QListView's own layout is skipped: there is nothing to lay out, only the line to measure
// afresh (the delegate's size hint may have changed) and the scroll range to set.
void UniformListView::doItemsLayout() {
  forgetLineSize();
  QAbstractItemView::doItemsLayout();
}

void UniformListView::updateGeometries() {
  if (rows() <= 0) {
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
  } else {
    const QSize line = lineSize();
    const int page = linesPerPage(line.height());
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, rows() - page));
    horizontalScrollBar()->setSingleStep(line.width());
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, line.width() - viewport()->width()));
  }
  QAbstractItemView::updateGeometries();
}

int UniformListView::horizontalOffset() const {
  const QScrollBar* bar = horizontalScrollBar();
  return isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
}

int UniformListView::verticalOffset() const { return topRow() * lineSize().height(); }

void UniformListView::scrollContentsBy(int dx, int dy) {
  // The vertical steps are lines.
  viewport()->scroll(isRightToLeft() ? -dx : dx, dy * lineSize().height());
}

QModelIndex UniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int last = rows() - 1;
  const QModelIndex current = currentIndex();
  if (last < 0) return {};
  if (!current.isValid()) return indexOfRow(0);
  const int page = std::max(1, linesPerPage(lineSize().height()) - 1);
  int row = current.row();
  switch (action) {
    case MoveUp:
    case MovePrevious:
      --row;
      break;
    case MoveDown:
    case MoveNext:
      ++row;
      break;
    case MovePageUp:
      row -= page;
      break;
    case MovePageDown:
      row += page;
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = last;
      break;
    case MoveLeft:
    case MoveRight:
      break;
  }
  return indexOfRow(std::clamp(row, 0, last));
}

void UniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (selectionModel() == nullptr) return;
  const QRect area = rect.normalized();
  const int height = lineSize().height();
  const int first = std::max(0, rowAtY(area.top(), height));
  const int last = std::min(rows() - 1, rowAtY(area.bottom(), height));
  QItemSelection selection;
  if (first <= last &&
      area.intersects(lineRect(first, lineSize()).united(lineRect(last, lineSize())))) {
    const QModelIndex top = indexOfRow(first), bottom = indexOfRow(last);
    if ((model()->flags(top) & Qt::ItemIsEnabled) != 0) selection.select(top, bottom);
  }
  selectionModel()->select(selection, command);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection& selection) const {
  const QSize line = lineSize();
  const int top = topRow(), bottom = top + linesPerPage(line.height());
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    if (range.parent() != rootIndex() || range.left() > modelColumn() ||
        range.right() < modelColumn()) {
      continue;
    }
    const int first = std::max(range.top(), top), last = std::min(range.bottom(), bottom);
    if (first <= last) region += lineRect(first, line).united(lineRect(last, line));
  }
  return region;
}

// As QListView paints its lines, for the rows in the damaged area only. (No hover state: the
// styles draw none on list lines.)
void UniformListView::paintEvent(QPaintEvent* event) {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  QStylePainter painter(viewport());
  const QSize line = lineSize();
  const int first = std::max(0, rowAtY(event->rect().top(), line.height()));
  const int last = std::min(rows() - 1, rowAtY(event->rect().bottom(), line.height()));
  const QModelIndex current = currentIndex();
  const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
  const QStyle::State state = option.state;
  const bool enabled = (state & QStyle::State_Enabled) != 0;
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = indexOfRow(row);
    option.rect = lineRect(row, line);
    option.state = state;
    if (selectionModel() != nullptr && selectionModel()->isSelected(index)) {
      option.state |= QStyle::State_Selected;
    }
    if (enabled) {
      const bool lineEnabled = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
      option.state.setFlag(QStyle::State_Enabled, lineEnabled);
      option.palette.setCurrentColorGroup(lineEnabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (focus && index == current) option.state |= QStyle::State_HasFocus;
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

QSize UniformListView::lineSize() const {
  if (!lineSize_.isValid()) lineSize_ = measureLine();
  return lineSize_;
}

QSize UniformListView::measureLine() const {
  // The last line's, as QListView measures lines of one size: the last is likeliest the widest.
  const QModelIndex sample = indexOfRow(rows() - 1);
  if (lineHeight_ > 0 && !sample.isValid()) return QSize(1, lineHeight_);  // no line to measure
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QAbstractItemDelegate* delegate = itemDelegateForIndex(sample);
  QSize size = delegate != nullptr ? delegate->sizeHint(option, sample) : QSize();
  if (lineHeight_ > 0) size.setHeight(lineHeight_);
  return size.expandedTo(QSize(1, 1));
}

int UniformListView::rows() const {
  return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

int UniformListView::topRow() const { return verticalScrollBar()->value(); }

int UniformListView::linesPerPage(int lineHeight) const {
  return std::max(1, viewport()->height() / lineHeight);
}

int UniformListView::rowAtY(int y, int lineHeight) const {
  // Rounded down, also above the viewport.
  return topRow() + (y >= 0 ? y / lineHeight : (y - lineHeight + 1) / lineHeight);
}

QRect UniformListView::lineRect(int row, QSize line) const {
  return QRect(-horizontalOffset(), (row - topRow()) * line.height(),
               std::max(line.width(), viewport()->width()), line.height());
}

QModelIndex UniformListView::indexOfRow(int row) const {
  if (model() == nullptr || row < 0 || row >= rows()) return {};
  return model()->index(row, modelColumn(), rootIndex());
}

}  // namespace kobalnch
