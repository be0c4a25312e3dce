#include "controls/file_list_box.h"

#include <QPainter>

#include "controls/busy_pointer.h"
#include "controls/file_list_model.h"
#include "controls/folder_listing.h"
#include "controls/list_item_delegate.h"
#include "platform/folders/paths.h"

namespace kobalnch {

TFileListBox::TFileListBox(QWidget* parent)
    : FolderListBox(parent), model_(new FileListModel(this)) {
  showLines(model_);
  // The focus frame of an empty selection spans the list: it goes and comes with the selection.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, viewport(),
          qOverload<>(&QWidget::update));
  setListing(new FolderListing(this));
}

TFileListBox::~TFileListBox() = default;

void TFileListBox::setListing(FolderListing* listing) {
  if (!holdListing(listing)) return;
  if (isVisible()) listing_->show();
}

QString TFileListBox::mask() const { return listing_->mask(); }

void TFileListBox::setMask(const QString& mask) { listing_->setMask(mask); }

std::string TFileListBox::directory() const { return listing_->directory(); }

void TFileListBox::setDirectory(const std::string& dir) { listing_->setDirectory(dir); }

std::string TFileListBox::fileName() const {
  // While another folder is being opened, the one shown and its selection stay, and a Run
  // acts there; once a folder is entered, nothing is selected until its reading comes.
  if (listing_->isBusy() && !listing_->isEntering()) {
    const std::string& start = listing_->pendingStartFile();
    return start.empty() ? std::string() : JoinPath(listing_->directory(), start);
  }
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {};
  return JoinPath(listing_->directory(), entry(selected.first().row()));
}

void TFileListBox::reread() { listing_->reread(); }

bool TFileListBox::isReading() const { return listing_->isBusy(); }

void TFileListBox::readingStarted() {
  // While another folder is opened these entries stay, selection and all, until it is entered;
  // a reading of the folder shown (another mask) empties the list at once.
  if (!listing_->isEntering()) {
    model_->setNames(NameList());
    clearSelection();
  }
  busy_->start();
}

void TFileListBox::takeListed() {
  model_->setNames(listing_->takeMatchingFiles());
  clearSelection();
  selectEntry(listing_->takeStartFile());
}

void TFileListBox::readingEnded() {
  busy_->stop();
  emit readingFinished();
}

void TFileListBox::selectEntry(const std::string& name) {
  if (name.empty()) return;
  for (int row = 0; row < count(); ++row) {
    if (entry(row) != name) continue;
    const QModelIndex index = model_->index(row, 0);
    setCurrentIndex(index);
    scrollTo(index);
    return;
  }
}

void TFileListBox::setItemHeight(int height) {
  delegate_->setItemHeight(height);
  setLineHeight(height);
}

int TFileListBox::itemHeight() const { return delegate_->itemHeight(); }

int TFileListBox::count() const { return model_->rowCount(); }

std::string TFileListBox::entry(int row) const {
  if (row < 0 || row >= count()) return {};
  return std::string(model_->names()[static_cast<std::size_t>(row)]);
}

void TFileListBox::showEvent(QShowEvent* event) {
  UniformListView::showEvent(event);
  listing_->show();
}

void TFileListBox::paintEvent(QPaintEvent* event) {
  UniformListView::paintEvent(event);
  if (!hasFocus() || selectionModel()->hasSelection()) return;
  // The focus of a list with nothing selected: a dotted line in the colour of the lines' text
  // round the caret's line, plain to see; the toolkit style's focus frame is a faint tint over
  // the whole list.
  QPainter painter(viewport());
  painter.setPen(QPen(viewport()->palette().color(viewport()->foregroundRole()), 1, Qt::DotLine));
  painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
}

}  // namespace kobalnch
