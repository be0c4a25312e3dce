// POSIX: /bin/sh runs the batch file's lines one after another, in a detached process, so the
// front end never waits for the emulator.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/batch_runner_posix.h"
#include "platform/detached_process_posix.h"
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

}  // namespace

void StartBatchFile(const std::string& fileName, ShowState) {
  const std::string pathVariable = "PATH=" + SearchPathWithCurrentDirectory();
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "PATH=", 5) != 0) envp.push_back(*entry);
  }
  envp.push_back(const_cast<char*>(pathVariable.c_str()));
  envp.push_back(nullptr);
  const char* argv[] = {"/bin/sh", "-c", kBatchRunner, "kobalnch", fileName.c_str(), nullptr};

  SpawnDetached("/bin/sh", argv, envp.data());
}

}  // namespace kobalnch
