#include "controls/file_list_box.h"

#include <exception>

#include "controls/file_list_model.h"
#include "controls/list_item_delegate.h"
#include "platform/current_directory.h"
#include "platform/directory_listing.h"
#include "platform/error_report.h"
#include "platform/paths.h"

namespace kobalnch {

TFileListBox::TFileListBox(QWidget* parent)
    : QListView(parent),
      model_(new FileListModel(this)),
      delegate_(new ListItemDelegate(this)),
      directory_(CurrentDirectory()) {
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every line has the same height, so the view never measures more than one of them.
  setUniformItemSizes(true);
}

void TFileListBox::setMask(const QString& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  readIfShown();
}

void TFileListBox::setDirectory(const std::string& dir) {
  if (SamePath(dir, directory_)) return;
  directory_ = dir;
  readIfShown();
}

std::string TFileListBox::fileName() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {};
  return JoinPath(directory_, entry(selected.first().row()));
}

void TFileListBox::update() {
  ChangeDirectory(directory_);
  model_->setNames(NameList());  // the old names go first: old and new never share memory
  model_->setNames(ListMatchingFiles(directory_, WildcardMask(mask_.toStdString())));
  clearSelection();
}

void TFileListBox::setItemHeight(int height) {
  delegate_->setItemHeight(height);
  scheduleDelayedItemsLayout();
}

int TFileListBox::itemHeight() const { return delegate_->itemHeight(); }

int TFileListBox::count() const { return model_->rowCount(); }

std::string TFileListBox::entry(int row) const {
  if (row < 0 || row >= count()) return {};
  return std::string(model_->names()[static_cast<std::size_t>(row)]);
}

void TFileListBox::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // The first reading fails in the middle of showing the window (a start folder too deep or
  // shut to the user): its report waits until the window is shown. Run here, the report's
  // modal loop would delete objects while the toolkit still walks the window's children.
  try {
    update();
  } catch (...) {
    QMetaObject::invokeMethod(
        this,
        [failure = std::current_exception()] {
          RunHandler([&] { std::rethrow_exception(failure); });
        },
        Qt::QueuedConnection);
  }
}

void TFileListBox::readIfShown() {
  if (shownOnce_) update();
}

}  // namespace kobalnch
