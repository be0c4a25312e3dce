// Windows: the mailbox's wake-up is an auto-reset event object, which the thread's event loop
// watches; the wait that sees it set also resets it.
#include <windows.h>

#include <QWinEventNotifier>

#include "platform/errors/io_error_table.h"
#include "platform_qt/threads/thread_mailbox.h"

namespace kobalnch {

void ThreadMailbox::MakeWakeUp() {
  wakeUp_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (wakeUp_ == nullptr) throw WindowsInOutError(GetLastError(), IoTarget::File);
  auto* notifier = new QWinEventNotifier(static_cast<HANDLE>(wakeUp_), this);
  connect(notifier, &QWinEventNotifier::activated, this, [this] { Deliver(); });
}

// An event already set holds a wake-up that has not been seen: nothing is lost.
void ThreadMailbox::WakeUp() { SetEvent(static_cast<HANDLE>(wakeUp_)); }

}  // namespace kobalnch
