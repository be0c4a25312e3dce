#include "app/window_drops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <stdexcept>
#include <string>

#include "app/start_place.h"
#include "forms/kofront.h"
#include "platform/errors/handler_failure.h"
#include "platform/text/shown_text.h"
#include "platform_qt/text/qt_file_names.h"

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

bool IsDrag(const QEvent& event) {
  return event.type() == QEvent::DragEnter || event.type() == QEvent::DragMove ||
         event.type() == QEvent::Drop;
}

}  // namespace

WindowDrops::WindowDrops(TForm1& form) : QObject(&form), form_(form) {
  form.TakeFileDropsThrough(*this);
}

void WindowDrops::Drop(const QList<QUrl>& urls) {
  StartPlace place;
  try {
    place = StartPlaceFor(DroppedPath(urls));
  } catch (const std::runtime_error& error) {
    // A name shown as a message shows it: nothing in it can pass for something else.
    throw std::runtime_error(ShownText(error.what()));
  }
  if (place.gameFile.empty()) {
    form_.ShowFolder(place.folder);
    return;
  }
  ShowStartMode(form_, place);
  form_.ShowFolder(place.folder);
  form_.SelectGameWhenListed(place.folder, place.gameFile);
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
