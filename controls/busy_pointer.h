// The busy pointer over a list of the file browser: shown only once a reading has lasted long
// enough to be seen, so a folder read in a few milliseconds loads no busy pointer at all.
#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>

namespace kobalnch {

class BusyPointer final : public QObject {
  Q_OBJECT

 public:
  // How long a reading lasts before the pointer shows it.
  static constexpr std::chrono::milliseconds kDelay{150};

  explicit BusyPointer(QWidget& area);

  // A reading has begun over the area: the pointer turns busy after kDelay, unless it ends.
  void start();
  // It has ended: the pointer is the ordinary one.
  void stop();

 private:
  QWidget& area_;
  QTimer delay_;
};

}  // namespace kobalnch
