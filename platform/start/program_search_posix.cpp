// POSIX: a program is an ordinary file that this user may execute.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/folders/folder_descriptor.h"
#include "platform/start/program_search.h"

namespace kobalnch {

namespace {

// `path` relative to the folder `at` (or absolute).
bool IsProgram(int at, const std::string& path) {
  struct stat status {};
  return ::fstatat(at, path.c_str(), &status, 0) == 0 && S_ISREG(status.st_mode) &&
         ::faccessat(at, path.c_str(), X_OK, 0) == 0;
}

}  // namespace

std::string SearchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
}

std::optional<std::string> FindProgram(const std::string& name, const LaunchFolder& folder) {
  const int at = folder.held != nullptr ? folder.held->Get() : AT_FDCWD;
  const std::string path = SearchPath() + ":.";
  std::string::size_type start = 0;
  for (;;) {
    const auto end = path.find(':', start);
    // An empty entry is the current directory.
    std::string candidate = end == start ? std::string(".") : path.substr(start, end - start);
    if (candidate.back() != '/') candidate += '/';
    candidate += name;
    if (IsProgram(at, candidate)) return candidate;
    if (end == std::string::npos) return std::nullopt;
    start = end + 1;
  }
}

}  // namespace kobalnch
