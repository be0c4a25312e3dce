// Where the failure of every event handler ends up: the hook that the application fills with its
// error report (app/error_report.h).
//
// Qt does not let exceptions pass through its own frames, so each event handler runs its body
// through RunHandler, which ends the body at the point of failure and reports the error; what
// the body did before that point stays done, and the program goes on.
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>

namespace kobalnch {

// Shows an error to the user; the program installs its message box here.
using ErrorReport = std::function<void(const std::exception& error)>;

// Installs the report; the previous one is returned. Without one, errors go to standard error.
ErrorReport SetErrorReport(ErrorReport report);

// Reports `error` through the installed report.
void ShowException(const std::exception& error);

// Runs an event handler's body and reports any error that leaves it.
template <typename Body>
void RunHandler(Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("Unknown error"));
  }
}

}  // namespace kobalnch
