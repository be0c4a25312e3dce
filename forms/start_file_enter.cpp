#include "forms/start_file_enter.h"

#include <QKeyEvent>

#include "controls/file_list_box.h"

namespace kobalnch {

StartFileEnter::StartFileEnter(TFileListBox& files, std::function<void()> run, QObject* owner)
    : QObject(owner), files_(files), run_(std::move(run)) {
  files.installEventFilter(this);
}

bool StartFileEnter::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  // While a reading is under way the list names a file only when it is the start file.
  if (!files_.isReading() || files_.fileName().empty()) return false;
  run_();
  return true;
}

}  // namespace kobalnch
