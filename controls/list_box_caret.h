// The caret of the browser's lists, moved by keys as a list box's caret is. A key that moves
// the caret selects the line it lands on, from the first key on: with nothing selected, Home
// selects the first line, End the last, Up, Down and Page Up the first, Page Down the last of the
// first page; typing a letter selects the next line that starts with it. The caret never rests
// on a line that is not selected, so no focus frame looks like a selection; with nothing selected
// the focus is on the list, not on a line. On the first showing the list is scrolled from its
// top just far enough to show the selected line.
#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QItemSelectionModel;
class QKeyEvent;
class QModelIndex;
class QWidget;

namespace kobalnch {

class ListBoxCaret : public QObject {
  Q_OBJECT

 public:
  // Gives `list` this behaviour for as long as it lives.
  static void Install(QAbstractItemView& list);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit ListBoxCaret(QAbstractItemView& list);

  // Follows the list's selection model, also when the list was given another one.
  void watchSelectionModel();
  // The caret on the selected line, or on no line when none is selected.
  void keepCaretOnSelection();
  bool answerKey(const QKeyEvent& key);
  // The row a key moves to from `selected` (-1: none selected): -1 when it is a caret key that
  // finds no line, kNotAMove when it is none.
  int rowAfterKey(const QKeyEvent& key, int selected) const;
  int rowStartingWith(const QString& letter, int selected) const;
  int rowsPerPage() const;
  int selectedRow() const;
  void selectRow(int row);

  // What rowAfterKey gives for a key that is no caret key.
  static constexpr int kNotAMove = -2;

  // Only events and signals reach this object while the list is being destroyed, so those
  // paths use these pointers and never the list's own functions.
  QAbstractItemView& list_;
  QWidget* const viewport_;
  QPointer<QItemSelectionModel> watched_;
  bool pressing_ = false;
  bool shownOnce_ = false;
};

}  // namespace kobalnch
