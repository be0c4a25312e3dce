// POSIX: /bin/sh runs the batch file's lines one after another. The process is detached by a
// double fork, so no zombie is left behind and the front end never waits for the emulator.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/batch_runner_posix.h"
#include "platform/start_request.h"

extern char** environ;

namespace kobalnch {

namespace {

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The emulator is looked for on the search path first, then in the current directory.
std::string SearchPathWithCurrentDirectory() {
  const char* path = std::getenv("PATH");
  std::string searchPath = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  const std::string here = CurrentDirectory();
  searchPath += ':';
  searchPath += here.find(':') == std::string::npos ? here : std::string(".");
  return searchPath;
}

void CloseInheritedDescriptors() {
#ifdef __linux__
  if (::close_range(3, ~0U, 0) == 0) return;
#endif
  const long maxFd = ::sysconf(_SC_OPEN_MAX);
  for (int fd = 3; fd < (maxFd > 0 ? maxFd : 1024); ++fd) ::close(fd);
}

void ResetSignals() {
  for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

void StartBatchFile(const std::string& fileName, ShowState) {
  // Everything the children need is built before forking: after fork() only async-signal-safe
  // calls are made.
  const std::string pathVariable = "PATH=" + SearchPathWithCurrentDirectory();
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "PATH=", 5) != 0) envp.push_back(*entry);
  }
  envp.push_back(const_cast<char*>(pathVariable.c_str()));
  envp.push_back(nullptr);
  const char* argv[] = {"/bin/sh", "-c", kBatchRunner, "kobalnch", fileName.c_str(), nullptr};

  const pid_t child = ::fork();
  if (child < 0) return;  // A failed start is not reported.
  if (child == 0) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ResetSignals();
      CloseInheritedDescriptors();
      ::execve("/bin/sh", const_cast<char* const*>(argv), envp.data());
    }
    ::_exit(0);
  }
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace kobalnch
