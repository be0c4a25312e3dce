// Drag and drop onto the main window: a game image dropped from a file manager does what starting
// on it does (its folder, the CD emulation mode that lists it, the image selected and the file
// list focused, so that Enter runs it); a folder dropped is entered; anything else is refused
// through the error report with the message that the command line gives for it.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace kobalnch {

class TForm1;

class WindowDrops : public QObject {
  Q_OBJECT

 public:
  // Makes `form` take drops, on the Command box too (which takes dropped text as ever, but not
  // dropped files); lives as long as the form.
  explicit WindowDrops(TForm1& form);

  // What a drop of the addresses `urls` does; the drop event has it done once the drop has
  // ended, so that the drag's source never waits for the error report. Raises
  // std::runtime_error with the message of the command line when they are no one folder or game
  // image.
  void Drop(const QList<QUrl>& urls);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TForm1& form_;
};

}  // namespace kobalnch
