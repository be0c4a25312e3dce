#include "controls/list_box_caret.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>

#include "controls/letter_search.h"

namespace kobalnch {

namespace {

// The keys that move the caret or jump to a line answer only without these held.
constexpr Qt::KeyboardModifiers kCommandModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsJumpLetter(const QKeyEvent& key) {
  const QString text = key.text();
  return text.size() == 1 && text[0].isPrint() && !text[0].isSpace();
}

}  // namespace

void ListBoxCaret::Install(QAbstractItemView& list) { new ListBoxCaret(list); }

ListBoxCaret::ListBoxCaret(QAbstractItemView& list)
    : QObject(&list), list_(list), viewport_(list.viewport()) {
  list_.installEventFilter(this);
  viewport_->installEventFilter(this);
  watchSelectionModel();
}

bool ListBoxCaret::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport_) {
    // While a button is down the view moves the caret first and selects afterwards.
    if (event->type() == QEvent::MouseButtonPress) pressing_ = true;
    if (event->type() == QEvent::MouseButtonRelease) {
      pressing_ = false;
      // Once the view has answered the release too (which may have deselected).
      QMetaObject::invokeMethod(this, &ListBoxCaret::keepCaretOnSelection, Qt::QueuedConnection);
    }
    return false;
  }
  switch (event->type()) {
    case QEvent::KeyPress:
      watchSelectionModel();
      return answerKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::FocusIn:
      watchSelectionModel();
      // With nothing selected the view would put its caret on the first line as it takes the
      // focus, and a screen reader would announce that line as if it were chosen. A caret set
      // by hand, even on no line, keeps the view from it: the focus stays on the list itself.
      if (selectedRow() < 0) list_.setCurrentIndex(QModelIndex());
      break;
    case QEvent::Show:
      if (!shownOnce_) {
        // Scrolled before the list had its size, it would hide the lines above the selection.
        shownOnce_ = true;
        list_.scrollToTop();
        const int selected = selectedRow();
        if (selected >= 0) list_.scrollTo(list_.model()->index(selected, 0));
      }
      break;
    default:
      break;
  }
  return false;
}

void ListBoxCaret::watchSelectionModel() {
  QItemSelectionModel* selection = list_.selectionModel();
  if (selection == watched_) return;
  if (watched_ != nullptr) disconnect(watched_, nullptr, this, nullptr);
  watched_ = selection;
  if (selection == nullptr) return;
  connect(selection, &QItemSelectionModel::currentChanged, this,
          &ListBoxCaret::keepCaretOnSelection);
  connect(selection, &QItemSelectionModel::selectionChanged, this,
          &ListBoxCaret::keepCaretOnSelection);
  keepCaretOnSelection();
}

void ListBoxCaret::keepCaretOnSelection() {
  QItemSelectionModel* selection = watched_;  // not the list's: it may be going already
  if (selection == nullptr || pressing_) return;
  const QModelIndex current = selection->currentIndex();
  if (!current.isValid() || selection->isSelected(current)) return;
  if (selection->hasSelection()) {
    selection->select(current, QItemSelectionModel::ClearAndSelect);
  } else {
    selection->clearCurrentIndex();  // e.g. the caret the view puts on the first line at focus
  }
}

bool ListBoxCaret::answerKey(const QKeyEvent& key) {
  if ((key.modifiers() & kCommandModifiers) != 0) return false;
  const int row = rowAfterKey(key, selectedRow());
  if (row == kNotAMove) return false;
  if (row >= 0) selectRow(row);
  return true;
}

int ListBoxCaret::rowAfterKey(const QKeyEvent& key, int selected) const {
  const int last = list_.model() != nullptr ? list_.model()->rowCount() - 1 : -1;
  const int pageStep = std::max(1, rowsPerPage() - 1);
  const int from = std::max(selected, 0);  // with none selected, moves start at the first line
  int row = kNotAMove;
  switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      row = selected < 0 ? 0 : selected - 1;
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      row = selected < 0 ? 0 : selected + 1;
      break;
    case Qt::Key_Home:
      row = 0;
      break;
    case Qt::Key_End:
      row = last;
      break;
    case Qt::Key_PageUp:
      row = from - pageStep;
      break;
    case Qt::Key_PageDown:
      row = from + pageStep;
      break;
    default:
      if (!IsJumpLetter(key)) return kNotAMove;
      return rowStartingWith(key.text(), selected);
  }
  if (last < 0) return -1;  // an empty list: the key is taken, nothing moves
  return std::clamp(row, 0, last);
}

int ListBoxCaret::rowStartingWith(const QString& letter, int selected) const {
  const QAbstractItemModel* model = list_.model();
  if (const auto* search = dynamic_cast<const LetterSearch*>(model)) {
    // After the selected line, else round the end from the first.
    const int after = search->firstRowStartingWith(letter, selected + 1);
    return after >= 0 ? after : search->firstRowStartingWith(letter, 0);
  }
  // Any other model: its lines one by one (the browser's lists never come here).
  const int count = model != nullptr ? model->rowCount() : 0;
  for (int step = 1; step <= count; ++step) {
    const int row = (selected + step) % count;  // after the selected line, round the end
    const QString text = model->index(row, 0).data(Qt::DisplayRole).toString();
    if (text.startsWith(letter, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

int ListBoxCaret::rowsPerPage() const {
  const int lineHeight = list_.sizeHintForRow(0);
  if (lineHeight <= 0) return 1;
  return std::max(1, list_.viewport()->height() / lineHeight);
}

int ListBoxCaret::selectedRow() const {
  const QItemSelectionModel* selection = list_.selectionModel();
  if (selection == nullptr) return -1;
  const QModelIndexList rows = selection->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBoxCaret::selectRow(int row) {
  const QModelIndex index = list_.model()->index(row, 0);
  list_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  list_.scrollTo(index);
}

}  // namespace kobalnch
