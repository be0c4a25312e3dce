#include "app/window_drops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/start_place.h"
#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "forms/kofront.h"
#include "platform/errors/handler_failure.h"
#include "platform/quoting/file_name_quoting.h"
#include "platform/text/qt_file_names.h"

namespace kobalnch {

namespace {

// The one path that a drop names, as the system spells it; the command line's refusal otherwise.
std::string DroppedPath(const QList<QUrl>& urls) {
  if (urls.size() != 1) throw std::runtime_error("one folder or game image at most");
  const QUrl& url = urls.front();
  if (!url.isLocalFile()) {
    throw std::runtime_error("not a folder or a game image (*.pce, *.iso): " +
                             url.toDisplayString().toStdString());
  }
  return FileNameBytes(url.toLocalFile());
}

// Selects `name` in the file list once it lists `folder`: at once when it shows it already, else
// when the reading under way has come (a reading of another folder selects nothing).
void SelectWhenListed(TFileListBox& list, const std::string& folder, const std::string& name) {
  const auto select = [&list, folder, name] {
    std::error_code error;
    if (!std::filesystem::equivalent(list.directory(), folder, error)) return;
    for (int row = 0; row < list.count(); ++row) {
      if (list.entry(row) != name) continue;
      const QModelIndex index = list.model()->index(row, 0);
      list.setCurrentIndex(index);
      list.scrollTo(index);
      return;
    }
  };
  if (!list.isReading()) {
    select();
    return;
  }
  QObject::connect(&list, &TFileListBox::readingFinished, &list, select, Qt::SingleShotConnection);
}

bool IsDrag(const QEvent& event) {
  return event.type() == QEvent::DragEnter || event.type() == QEvent::DragMove ||
         event.type() == QEvent::Drop;
}

}  // namespace

WindowDrops::WindowDrops(TForm1& form) : QObject(&form), form_(form) {
  form.setAcceptDrops(true);
  form.installEventFilter(this);
  form.RunMemo1->viewport()->installEventFilter(this);
}

void WindowDrops::Drop(const QList<QUrl>& urls) {
  StartPlace place;
  try {
    place = StartPlaceFor(DroppedPath(urls));
  } catch (const std::runtime_error& error) {
    // A name shown as a message shows it: nothing in it can pass for something else.
    throw std::runtime_error(PrintableFileName(error.what()));
  }
  if (place.gameFile.empty()) {
    form_.DirectoryListBox1->setDirectory(place.folder);
    return;
  }
  ShowStartMode(form_, place);
  form_.DirectoryListBox1->setDirectory(place.folder);
  SelectWhenListed(*form_.FileListBox1, place.folder, place.gameFile);
  form_.FileListBox1->setFocus(Qt::OtherFocusReason);
}

bool WindowDrops::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (!IsDrag(*event)) return false;
  auto* drag = static_cast<QDropEvent*>(event);
  // Text dragged into the Command box stays the box's; files are the window's.
  if (!drag->mimeData()->hasUrls()) return false;
  // Every list of files is taken, so that what cannot be followed is told, not silently dropped.
  drag->acceptProposedAction();
  if (event->type() == QEvent::Drop) {
    form_.activateWindow();
    QMetaObject::invokeMethod(
        this, [this, urls = drag->mimeData()->urls()] { RunHandler([&] { Drop(urls); }); },
        Qt::QueuedConnection);
  }
  return true;
}

}  // namespace kobalnch
