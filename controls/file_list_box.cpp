#include "controls/file_list_box.h"

#include <QPainter>

#include <exception>

#include "controls/file_list_model.h"
#include "controls/folder_reading.h"
#include "controls/list_box_caret.h"
#include "controls/list_item_delegate.h"
#include "platform/current_directory.h"
#include "platform/directory_listing.h"
#include "platform/error_report.h"
#include "platform/paths.h"

namespace kobalnch {

namespace {

void GiveUp(TFileListBox::SubDirectoriesTaker& taker) {
  if (auto dropped = std::exchange(taker, {})) dropped(std::nullopt);
}

}  // namespace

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
  ListBoxCaret::Install(*this);
  // The focus frame of an empty selection spans the list: it goes and comes with the selection.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, viewport(),
          qOverload<>(&QWidget::update));
}

// The takers belong to a directory list that may be gone already: they are dropped unused.
TFileListBox::~TFileListBox() = default;

void TFileListBox::setMask(const QString& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  readIfShown();
}

void TFileListBox::setDirectory(const std::string& dir) {
  if (SamePath(dir, directory_)) return;
  directory_ = dir;
  GiveUp(pendingTaker_);
  readIfShown();
}

bool TFileListBox::followDirectory(const std::string& dir, SubDirectoriesTaker taker) {
  if (shownOnce_) {
    if (SamePath(dir, directory_)) return false;
    directory_ = dir;
    startReading(std::move(taker));
    return true;
  }
  directory_ = dir;
  GiveUp(pendingTaker_);
  pendingTaker_ = std::move(taker);
  return true;
}

std::string TFileListBox::fileName() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {};
  return JoinPath(directory_, entry(selected.first().row()));
}

void TFileListBox::reread() { startReading({}); }

void TFileListBox::startReading(SubDirectoriesTaker taker) {
  try {
    ChangeDirectory(directory_);
  } catch (...) {
    GiveUp(taker);  // whoever waits for the sub-directories reads them itself
    throw;
  }
  // A reading of the same directory under way (the mask changed) still owes its sub-directories:
  // the new one collects them instead.
  if (!taker && reading_ != nullptr && SamePath(readingDirectory_, directory_)) {
    taker = std::exchange(readingTaker_, {});
  }
  abandonReading();
  model_->setNames(NameList());
  clearSelection();
  readingDirectory_ = directory_;
  readingTaker_ = std::move(taker);
  reading_ = std::make_unique<FolderReading>(
      this, directory_, WildcardMask(mask_.toStdString()), static_cast<bool>(readingTaker_),
      [this](DirectoryContents contents) { finishReading(std::move(contents)); });
  viewport()->setCursor(Qt::BusyCursor);
}

void TFileListBox::finishReading(DirectoryContents contents) {
  reading_.reset();
  model_->setNames(std::move(contents.matchingFiles));
  clearSelection();
  viewport()->unsetCursor();
  if (auto taker = std::exchange(readingTaker_, {})) taker(std::move(contents.subDirectories));
  emit readingFinished();
}

void TFileListBox::abandonReading() {
  if (reading_ == nullptr) return;
  reading_.reset();
  GiveUp(readingTaker_);
  viewport()->unsetCursor();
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
  // The first reading can fail in the middle of showing the window (a start folder too deep or
  // shut to the user): its report waits until the window is shown. Run here, the report's
  // modal loop would delete objects while the toolkit still walks the window's children.
  try {
    startReading(std::exchange(pendingTaker_, {}));
  } catch (...) {
    QMetaObject::invokeMethod(
        this,
        [failure = std::current_exception()] {
          RunHandler([&] { std::rethrow_exception(failure); });
        },
        Qt::QueuedConnection);
  }
}

void TFileListBox::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  if (!hasFocus() || selectionModel()->hasSelection()) return;
  // A dotted line in the colour of the lines' text, as the class library's list boxes draw
  // their focus: the toolkit style's focus frame is a faint tint over the whole list.
  QPainter painter(viewport());
  painter.setPen(QPen(viewport()->palette().color(viewport()->foregroundRole()), 1, Qt::DotLine));
  painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
}

void TFileListBox::readIfShown() {
  if (shownOnce_) reread();
}

}  // namespace kobalnch
