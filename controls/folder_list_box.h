// What the browser's two lists share: a list box of uniform lines, one line selected at most,
// moved by the list box caret, that shows what a folder listing reads and is busy while it reads.
#pragma once

#include <QPointer>

#include "controls/folder_listing.h"
#include "controls/uniform_list_view.h"

class QAbstractItemModel;

namespace kobalnch {

class BusyPointer;
class ListItemDelegate;

class FolderListBox : public UniformListView {
  Q_OBJECT

 public:
  ~FolderListBox() override;

  // The folder listing this list shows.
  FolderListing* listing() const { return listing_; }

 protected:
  explicit FolderListBox(QWidget* parent);

  // Shows `model`'s lines, drawn by the list's delegate, as a list box: one line selected at
  // most, no line edited, the caret moved by the keys as a list box moves it.
  void showLines(QAbstractItemModel* model);

  // Takes `listing` as the one this list shows: the one held before is let go (and deleted
  // when it was this list's own), and the new one's started, listed and ended reach
  // readingStarted(), takeListed() and readingEnded(). False when `listing` is held already.
  bool holdListing(FolderListing* listing);

  virtual void readingStarted() = 0;
  virtual void takeListed() = 0;
  virtual void readingEnded() = 0;

  ListItemDelegate* const delegate_;
  BusyPointer* const busy_;
  QPointer<FolderListing> listing_;
};

}  // namespace kobalnch
