#include "forms/parent_folder_keys.h"

#include <QKeyEvent>

#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "platform/errors/handler_failure.h"

namespace kobalnch {

namespace {

bool GoesToParentFolder(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (key.key() == Qt::Key_Backspace) return modifiers == Qt::NoModifier;
  return key.key() == Qt::Key_Up && modifiers == Qt::AltModifier;
}

}  // namespace

ParentFolderKeys::ParentFolderKeys(TDirectoryListBox& directories, TFileListBox& files,
                                   QObject* owner)
    : QObject(owner), directories_(directories) {
  directories.installEventFilter(this);
  files.installEventFilter(this);
}

bool ParentFolderKeys::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !GoesToParentFolder(*static_cast<QKeyEvent*>(event)))
    return false;
  // The lines run from the root down to the folder shown: its parent is the line above it.
  const int parentRow = directories_.currentDirectoryRow() - 1;
  if (parentRow >= 0) RunHandler([&] { directories_.openItem(parentRow); });
  return true;
}

}  // namespace kobalnch
