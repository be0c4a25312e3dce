// POSIX: a program is an ordinary file that this user may execute, whose interpreter (the
// program that a "#!" first line names) is there too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors/error_classes.h"
#include "platform/folders/current_directory.h"
#include "platform/start/program_search.h"

namespace kobalnch {

namespace {

bool IsOrdinaryFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsProgram(const std::string& path) {
  return IsOrdinaryFile(path) && ::access(path.c_str(), X_OK) == 0;
}

// The interpreter that the program's "#!" first line names; nothing for a program without one
// (or one this user may run but not read, which the system alone can open).
std::optional<std::string> Interpreter(const std::string& program) {
  const int file = ::open(program.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (file < 0) return std::nullopt;
  char start[256];
  ssize_t count = 0;
  do {
    count = ::read(file, start, sizeof start);
  } while (count < 0 && errno == EINTR);
  ::close(file);
  const std::string line(start, count > 0 ? static_cast<std::size_t>(count) : 0);
  if (line.rfind("#!", 0) != 0) return std::nullopt;
  const auto from = line.find_first_not_of(" \t", 2);
  if (from == std::string::npos) return std::nullopt;
  const auto end = line.find_first_of(" \t\r\n", from);
  return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// `path` as the user can find it: a path within the current directory starts with it.
std::string ShownPath(const std::string& path) {
  if (path.front() == '/') return path;
  try {
    return CurrentDirectory() + "/" + path.substr(path.rfind("./", 0) == 0 ? 2 : 0);
  } catch (const EInOutError&) {
    return path;  // the current directory cannot be read: the path as the search found it
  }
}

[[noreturn]] void RefuseProgram(const std::string& why) {
  throw ELaunchError("Ko-Ba! could not be started: " + why);
}

}  // namespace

std::string SearchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
}

std::optional<std::string> FindProgram(const std::string& name) {
  const std::string path = SearchPath() + ":.";
  std::optional<std::string> notExecutable;  // the first file of that name that is no program
  std::string::size_type start = 0;
  for (;;) {
    const auto end = path.find(':', start);
    // An empty entry is the current directory; a relative entry is given from it, so that no
    // path the shell is handed starts with "-" and reads as a switch.
    std::string folder = end == start ? std::string(".") : path.substr(start, end - start);
    if (folder.front() != '/' && folder != ".") folder = "./" + folder;
    const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
    if (IsProgram(candidate)) {
      const std::optional<std::string> interpreter = Interpreter(candidate);
      if (interpreter && !IsProgram(*interpreter)) {
        RefuseProgram(
            ShownPath(candidate) + " needs the interpreter " + *interpreter +
            (IsOrdinaryFile(*interpreter) ? ", which cannot be run" : ", which is missing"));
      }
      return candidate;
    }
    if (!notExecutable && IsOrdinaryFile(candidate)) notExecutable = candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (notExecutable) RefuseProgram(ShownPath(*notExecutable) + " is not executable");
  return std::nullopt;
}

}  // namespace kobalnch
