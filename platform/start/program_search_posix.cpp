// POSIX: a program is an ordinary file that this user may execute, whose interpreter (the
// program that a "#!" first line names) is there too. Relative paths are taken in the launch's
// folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors/error_classes.h"
#include "platform/folders/descriptor_posix.h"
#include "platform/folders/folder_descriptor.h"
#include "platform/start/program_search.h"

namespace kobalnch {

namespace {

// `path` relative to the folder `at` (or absolute).
bool IsOrdinaryFile(int at, const std::string& path) {
  struct stat status {};
  return ::fstatat(at, path.c_str(), &status, 0) == 0 && S_ISREG(status.st_mode);
}

bool IsProgram(int at, const std::string& path) {
  return IsOrdinaryFile(at, path) && ::faccessat(at, path.c_str(), X_OK, 0) == 0;
}

// The interpreter that the program's "#!" first line names; nothing for a program without one
// (or one this user may run but not read, which the system alone can open).
std::optional<std::string> Interpreter(int at, const std::string& program) {
  const Descriptor file(::openat(at, program.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return std::nullopt;
  char start[256];
  ssize_t count = 0;
  do {
    count = ::read(file.get(), start, sizeof start);
  } while (count < 0 && errno == EINTR);
  const std::string line(start, count > 0 ? static_cast<std::size_t>(count) : 0);
  if (line.rfind("#!", 0) != 0) return std::nullopt;
  const auto from = line.find_first_not_of(" \t", 2);
  if (from == std::string::npos) return std::nullopt;
  const auto end = line.find_first_of(" \t\r\n", from);
  return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// `path` as the user can find it: a path within the launch's folder starts with that folder.
std::string ShownPath(const std::string& path, const LaunchFolder& folder) {
  if (path.front() == '/' || folder.path.empty()) return path;
  const std::string inside = path.substr(path.rfind("./", 0) == 0 ? 2 : 0);
  return folder.path + (folder.path.back() == '/' ? "" : "/") + inside;
}

[[noreturn]] void RefuseProgram(const std::string& why) { throw NotStartedError(why); }

}  // namespace

std::string SearchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
}

std::optional<std::string> FindProgram(const std::string& name, const LaunchFolder& folder) {
  const int at = folder.held != nullptr ? folder.held->Get() : AT_FDCWD;
  const std::string path = SearchPath() + ":.";
  std::optional<std::string> notExecutable;  // the first file of that name that is no program
  std::string::size_type start = 0;
  for (;;) {
    const auto end = path.find(':', start);
    // An empty entry is the launch's folder; a relative entry is given from it, so that no
    // path the shell is handed starts with "-" and reads as a switch.
    std::string entry = end == start ? std::string(".") : path.substr(start, end - start);
    if (entry.front() != '/' && entry != ".") entry = "./" + entry;
    const std::string candidate = entry + (entry.back() == '/' ? "" : "/") + name;
    if (IsProgram(at, candidate)) {
      const std::optional<std::string> interpreter = Interpreter(at, candidate);
      if (interpreter && !IsProgram(at, *interpreter)) {
        RefuseProgram(
            ShownPath(candidate, folder) + " needs the interpreter " + *interpreter +
            (IsOrdinaryFile(at, *interpreter) ? ", which cannot be run" : ", which is missing"));
      }
      return candidate;
    }
    if (!notExecutable && IsOrdinaryFile(at, candidate)) notExecutable = candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (notExecutable) RefuseProgram(ShownPath(*notExecutable, folder) + " is not executable");
  return std::nullopt;
}

}  // namespace kobalnch
