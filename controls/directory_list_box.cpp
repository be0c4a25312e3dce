#include "controls/directory_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/directory_lines_model.h"
#include "controls/directory_probe.h"
#include "controls/file_list_box.h"
#include "controls/folder_reading.h"
#include "controls/list_box_caret.h"
#include "controls/list_item_delegate.h"
#include "platform/current_directory.h"
#include "platform/error_report.h"

namespace kobalnch {

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : UniformListView(parent),
      model_(new DirectoryLinesModel(this)),
      delegate_(new ListItemDelegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  model_->setDirectory(CurrentDirectory());
  highlightCurrentLine();
  subDirectoriesPending_ = true;
  showBusy();
  // A file list linked before the event loop runs reads the sub-directories with its files;
  // otherwise this list reads them itself, then.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (subDirectoriesPending_ && !suppliedByFileList_ && reading_ == nullptr) {
          readOwnSubDirectories();
        }
      },
      Qt::QueuedConnection);
  ListBoxCaret::Install(*this);
}

TDirectoryListBox::~TDirectoryListBox() = default;

void TDirectoryListBox::setFileList(TFileListBox* list) {
  fileList_ = list;
  if (fileList_ == nullptr) return;
  if (subDirectoriesPending_ && !suppliedByFileList_ && reading_ == nullptr) {
    suppliedByFileList_ = fileList_->followDirectory(directory(), subDirectoriesTaker());
  } else {
    fileList_->setDirectory(directory());
  }
}

std::string TDirectoryListBox::directory() const { return model_->directory(); }

void TDirectoryListBox::setDirectory(const std::string& dir) {
  opening_.reset();  // a directory still waiting for its volume is given up
  showBusy();
  if (SamePath(dir, directory())) return;
  auto probe = std::make_unique<DirectoryProbe>(this, dir, [this, dir] {
    RunHandler([&] {
      opening_.reset();
      showBusy();
      try {
        enter(dir);
      } catch (...) {
        emit readingFinished();  // the failure is the outcome of the opening
        throw;
      }
    });
  });
  if (!probe->answeredAtOnce()) {
    opening_ = std::move(probe);
    showBusy();
    return;
  }
  enter(dir);
}

void TDirectoryListBox::enter(const std::string& dir) {
  ChangeDirectory(dir);
  // The system's own form of the new directory: absolute, without "..", as the file list and
  // the process's current directory have it.
  model_->setDirectory(CurrentDirectory());
  highlightCurrentLine();
  emit directoryChanged();
  readSubDirectories();
}

void TDirectoryListBox::readSubDirectories() {
  reading_.reset();
  suppliedByFileList_ = false;
  subDirectoriesPending_ = true;
  showBusy();
  if (fileList_ != nullptr) {
    try {
      suppliedByFileList_ = fileList_->followDirectory(directory(), subDirectoriesTaker());
    } catch (...) {
      readOwnSubDirectories();  // the file list's failure still leaves this list whole
      throw;
    }
    if (suppliedByFileList_) return;
  }
  readOwnSubDirectories();
}

void TDirectoryListBox::readOwnSubDirectories() {
  suppliedByFileList_ = false;
  reading_ = std::make_unique<FolderReading>(
      this, directory(), std::nullopt, true, [this](DirectoryContents contents) {
        takeSubDirectories(std::move(contents.subDirectories));
      });
}

TFileListBox::SubDirectoriesTaker TDirectoryListBox::subDirectoriesTaker() {
  return [self = QPointer<TDirectoryListBox>(this),
          directory = directory()](std::optional<NameList> names) {
    if (self == nullptr || !self->subDirectoriesPending_ ||
        !SamePath(directory, self->directory())) {
      return;
    }
    if (names.has_value()) {
      self->takeSubDirectories(std::move(*names));
    } else {
      self->readOwnSubDirectories();
    }
  };
}

void TDirectoryListBox::takeSubDirectories(NameList names) {
  reading_.reset();
  suppliedByFileList_ = false;
  subDirectoriesPending_ = false;
  model_->setSubDirectories(std::move(names));
  showBusy();
  emit readingFinished();
}

void TDirectoryListBox::showBusy() {
  if (isReading()) {
    viewport()->setCursor(Qt::BusyCursor);
  } else {
    viewport()->unsetCursor();
  }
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
  UniformListView::keyPressEvent(event);
}

void TDirectoryListBox::highlightCurrentLine() {
  const QModelIndex current = model_->index(model_->currentRow());
  setCurrentIndex(current);
  scrollTo(current);
}

}  // namespace kobalnch
