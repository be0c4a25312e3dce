#include "controls/directory_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/busy_pointer.h"
#include "controls/folder_listing.h"
#include "controls/list_item_delegate.h"
#include "platform/errors/handler_failure.h"

namespace kobalnch {

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : FolderListBox(parent), model_(new DirectoryLinesModel(this)) {
  showLines(model_);
  setListing(new FolderListing(this));
  // The lines are read once the event loop runs, shown or not (the listing reads once).
  QMetaObject::invokeMethod(
      this, [this] { listing_->show(); }, Qt::QueuedConnection);
}

TDirectoryListBox::~TDirectoryListBox() = default;

void TDirectoryListBox::setListing(FolderListing* listing) {
  if (!holdListing(listing)) return;
  model_->setDirectory(listing_->directory());
  highlightCurrentLine();
  if (fileList_ != nullptr) fileList_->setListing(listing_);
  if (isVisible()) listing_->show();
}

void TDirectoryListBox::setFileList(TFileListBox* list) {
  fileList_ = list;
  if (fileList_ != nullptr) fileList_->setListing(listing_);
}

std::string TDirectoryListBox::directory() const { return listing_->directory(); }

void TDirectoryListBox::setDirectory(const std::string& dir) { listing_->setDirectory(dir); }

bool TDirectoryListBox::isOpening() const { return listing_->isEntering(); }

bool TDirectoryListBox::isReading() const {
  return listing_->isEntering() || listing_->isReadingSubDirectories();
}

void TDirectoryListBox::readingStarted() {
  if (isReading()) busy_->start();
}

void TDirectoryListBox::takeListed() {
  std::optional<NameList> subDirectories = listing_->takeSubDirectories();
  const bool moved = listing_->directory() != model_->directory();
  if (!moved && !subDirectories.has_value()) return;
  model_->setDirectory(listing_->directory());
  if (subDirectories.has_value()) model_->setSubDirectories(std::move(*subDirectories));
  highlightCurrentLine();
  if (moved) emit directoryChanged();
}

void TDirectoryListBox::readingEnded() {
  busy_->stop();
  emit readingFinished();
}

void TDirectoryListBox::openItem(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  setDirectory(model_->pathOfRow(row));
}

void TDirectoryListBox::setItemHeight(int height) {
  delegate_->setItemHeight(height);
  setLineHeight(height);
}

int TDirectoryListBox::itemHeight() const { return delegate_->itemHeight(); }

int TDirectoryListBox::count() const { return model_->rowCount(); }

int TDirectoryListBox::currentDirectoryRow() const { return model_->currentRow(); }

std::string TDirectoryListBox::lineText(int row) const { return model_->textOfRow(row); }

int TDirectoryListBox::lineLevel(int row) const { return model_->levelOfRow(row); }

DirectoryLineKind TDirectoryListBox::lineKind(int row) const { return model_->kindOfRow(row); }

void TDirectoryListBox::showEvent(QShowEvent* event) {
  UniformListView::showEvent(event);
  listing_->show();
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  event->accept();
  RunHandler([&] { openItem(index.row()); });
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    RunHandler([&] { openItem(currentIndex().row()); });
    return;
  }
  UniformListView::keyPressEvent(event);
}

void TDirectoryListBox::highlightCurrentLine() {
  const QModelIndex current = model_->index(model_->currentRow());
  setCurrentIndex(current);
  scrollTo(current);
}

}  // namespace kobalnch
