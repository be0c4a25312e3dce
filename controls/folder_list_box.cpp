#include "controls/folder_list_box.h"

#include "controls/busy_pointer.h"
#include "controls/list_box_caret.h"
#include "controls/list_item_delegate.h"

namespace kobalnch {

FolderListBox::FolderListBox(QWidget* parent)
    : UniformListView(parent),
      delegate_(new ListItemDelegate(this)),
      busy_(new BusyPointer(*viewport())) {}

FolderListBox::~FolderListBox() = default;

void FolderListBox::showLines(QAbstractItemModel* model) {
  setModel(model);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListBoxCaret::Install(*this);
}

bool FolderListBox::holdListing(FolderListing* listing) {
  if (listing == listing_) return false;
  if (listing_ != nullptr) {
    disconnect(listing_, nullptr, this, nullptr);
    if (listing_->parent() == this) delete listing_;
  }
  listing_ = listing;
  connect(listing_, &FolderListing::started, this, [this] { readingStarted(); });
  connect(listing_, &FolderListing::listed, this, [this] { takeListed(); });
  connect(listing_, &FolderListing::ended, this, [this] { readingEnded(); });
  return true;
}

}  // namespace kobalnch
