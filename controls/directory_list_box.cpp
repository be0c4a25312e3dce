#include "controls/directory_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/directory_lines_model.h"
#include "controls/file_list_box.h"
#include "controls/list_box_caret.h"
#include "controls/list_item_delegate.h"
#include "platform/current_directory.h"
#include "platform/error_report.h"

namespace kobalnch {

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListView(parent),
      model_(new DirectoryLinesModel(this)),
      delegate_(new ListItemDelegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  model_->setDirectory(CurrentDirectory());
  highlightCurrentLine();
  ListBoxCaret::Install(*this);
}

void TDirectoryListBox::setFileList(TFileListBox* list) {
  fileList_ = list;
  if (fileList_ != nullptr) fileList_->setDirectory(directory());
}

std::string TDirectoryListBox::directory() const { return model_->directory(); }

void TDirectoryListBox::setDirectory(const std::string& dir) {
  if (SamePath(dir, directory())) return;
  ChangeDirectory(dir);
  // The system's own form of the new directory: absolute, without "..", as the file list and
  // the process's current directory have it.
  model_->setDirectory(CurrentDirectory());
  highlightCurrentLine();
  emit directoryChanged();
  if (fileList_ != nullptr) fileList_->setDirectory(directory());
}

void TDirectoryListBox::openItem(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  setDirectory(model_->pathOfRow(row));
}

void TDirectoryListBox::setItemHeight(int height) {
  delegate_->setItemHeight(height);
  scheduleDelayedItemsLayout();
}

int TDirectoryListBox::itemHeight() const { return delegate_->itemHeight(); }

int TDirectoryListBox::count() const { return model_->rowCount(); }

int TDirectoryListBox::currentDirectoryRow() const { return model_->currentRow(); }

std::string TDirectoryListBox::lineText(int row) const { return model_->textOfRow(row); }

int TDirectoryListBox::lineLevel(int row) const { return model_->levelOfRow(row); }

DirectoryLineKind TDirectoryListBox::lineKind(int row) const { return model_->kindOfRow(row); }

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
  QListView::keyPressEvent(event);
}

void TDirectoryListBox::highlightCurrentLine() {
  const QModelIndex current = model_->index(model_->currentRow());
  setCurrentIndex(current);
  scrollTo(current);
}

}  // namespace kobalnch
