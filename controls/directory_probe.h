// Asks a directory on a volume that may stop answering (a network or FUSE volume whose server
// has gone away) whether it answers, from a thread of its own, before the GUI thread enters it:
// such a volume never freezes the window.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

namespace kobalnch {

class DirectoryProbe final {
 public:
  // Asks `directory` (at once and on the spot where its volume always answers). If the answer
  // has not come within a moment, `answered` runs on the thread of `receiver`, through its event
  // loop, once it comes, unless the probe has been abandoned by then. What the answer is does
  // not matter: entering the directory afterwards gives the system's verdict.
  DirectoryProbe(QObject* receiver, const std::string& directory, std::function<void()> answered);
  // Abandons the probe: `answered` is never called.
  ~DirectoryProbe();
  Q_DISABLE_COPY_MOVE(DirectoryProbe)

  // Whether the directory answered at once, so that it may be entered now.
  bool answeredAtOnce() const { return answeredAtOnce_; }

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  bool answeredAtOnce_ = true;
};

}  // namespace kobalnch
