// One call made off the GUI thread, on a thread of a lane (bounded_threads.h), whose result is
// handed back to the thread that started it, through its event loop, unless the call has been
// abandoned by then. A call that waits on a volume for ever so never holds up the window, nor
// more than a few threads.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace kobalnch {

class OffThreadJob final {
 public:
  // What the call hands back: run on the thread that started it.
  using Delivery = std::function<void()>;
  // The call itself, run on the lane's thread; it may check `abandoned`. What it raises reaches
  // `failed` on the starting thread instead.
  using Work = std::function<Delivery(const std::atomic<bool>& abandoned)>;
  // A call that hands something over on the way too: `handOver` posts a delivery of its own to
  // the starting thread (dropped there as the final one is, once the call is abandoned).
  using HandOver = std::function<void(Delivery)>;
  using StagedWork =
      std::function<Delivery(const std::atomic<bool>& abandoned, const HandOver& handOver)>;
  using Failed = std::function<void(std::exception_ptr)>;

  // Starts `work` on a thread of `lane`; the starting thread must run a Qt event loop. Raises
  // EInOutError when no thread can be made for it.
  OffThreadJob(const std::string& lane, Work work, Failed failed);
  OffThreadJob(const std::string& lane, StagedWork work, Failed failed);
  // Abandons the call: nothing of it is handed back any more.
  ~OffThreadJob();
  OffThreadJob(const OffThreadJob&) = delete;
  OffThreadJob& operator=(const OffThreadJob&) = delete;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace kobalnch
