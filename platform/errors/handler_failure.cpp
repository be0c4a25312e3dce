#include "platform/errors/handler_failure.h"

#include <cstdio>
#include <utility>

namespace kobalnch {

namespace {

ErrorReport& InstalledReport() {
  static ErrorReport report;
  return report;
}

}  // namespace

ErrorReport SetErrorReport(ErrorReport report) {
  return std::exchange(InstalledReport(), std::move(report));
}

void ShowException(const std::exception& error) {
  if (const ErrorReport& report = InstalledReport()) {
    report(error);
  } else {
    std::fprintf(stderr, "%s.\n", error.what());
  }
}

}  // namespace kobalnch
