// Enter on the file list while the start folder's first reading is still under way (a game
// given on the command line, on a slow share): the list has no line yet, but the game is known,
// so Enter runs it as Run does. Once the list has come, its selected line takes Enter itself.
#pragma once

#include <QObject>

#include <functional>

namespace kobalnch {

class TFileListBox;

class StartFileEnter : public QObject {
  Q_OBJECT

 public:
  // Watches `files`; `run` is the Run button's handler. Lives as long as `owner`.
  StartFileEnter(TFileListBox& files, std::function<void()> run, QObject* owner);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TFileListBox& files_;
  std::function<void()> run_;
};

}  // namespace kobalnch
