// One call made off the GUI thread, on a thread of a lane (bounded_threads.h), whose result is
// handed back through the receiver's event loop unless the call has been abandoned by then. A
// call that waits on a volume for ever so never holds up the window, nor more than a few threads.
#pragma once

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace kobalnch {

class OffThreadJob final {
 public:
  // What the call hands back: run on the receiver's thread.
  using Delivery = std::function<void()>;
  // The call itself, run on the lane's thread; it may check `abandoned`. What it raises reaches
  // `failed` on the receiver's thread instead.
  using Work = std::function<Delivery(const std::atomic<bool>& abandoned)>;
  using Failed = std::function<void(std::exception_ptr)>;

  // Starts `work` on a thread of `lane`. Raises EInOutError when no thread can be made for it.
  OffThreadJob(QObject* receiver, const std::string& lane, Work work, Failed failed);
  // Abandons the call: nothing of it reaches the receiver any more.
  ~OffThreadJob();
  Q_DISABLE_COPY_MOVE(OffThreadJob)

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace kobalnch
