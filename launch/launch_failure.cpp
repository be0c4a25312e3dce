#include "launch/launch_failure.h"

namespace kobalnch {

namespace {

// The signals by which a user ends a program: hangup, interrupt, terminate.
bool UserSignal(int signal) { return signal == 1 || signal == 2 || signal == 15; }

// Windows' status of a console ended by Ctrl+C, Ctrl+Break or its close button.
constexpr unsigned kConsoleClosed = 0xC000013A;

}  // namespace

std::string EmulatorNotFoundMessage(const std::string& folder) {
  return std::string(kEmulatorName) + " was not found on the search path or in " + folder;
}

std::optional<std::string> LaunchFailureMessage(const LaunchEnd& end) {
  if (!end.notKnownBecause.empty()) {
    return "How " + std::string(kEmulatorName) + " ended is not known: " + end.notKnownBecause;
  }
  if (end.signalled ? UserSignal(end.status)
                    : end.status == 0 || (end.status > 128 && UserSignal(end.status - 128)) ||
                          static_cast<unsigned>(end.status) == kConsoleClosed) {
    return std::nullopt;
  }
  std::string message = std::string(kEmulatorName);
  if (end.signalled) {
    message += " was ended by signal " + std::to_string(end.status);
    if (!end.signalName.empty()) message += " (" + end.signalName + ")";
  } else {
    message += " ended with exit status " + std::to_string(end.status);
  }
  if (!end.lastErrorLines.empty()) {
    message += ", after writing:";
    for (const std::string& line : end.lastErrorLines) message += "\n" + line;
  }
  return message;
}

}  // namespace kobalnch
