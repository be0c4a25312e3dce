// POSIX: /bin/sh runs the batch file's lines one after another, in a detached process, so the
// front end never waits for the emulator. The shell reads the written file through the
// descriptor it is handed, never by name.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/batch_runner_posix.h"
#include "platform/current_directory.h"
#include "platform/detached_process_posix.h"
#include "platform/errors.h"
#include "platform/start_request.h"

extern char** environ;

namespace kobalnch {

namespace {

// The current directory as an entry of the search path: "." where its name cannot be read
// (deeper than the system's limit, say) or cannot stand in a search path (it holds a ":").
// "." names the same folder, since the shell starts in it.
std::string CurrentDirectoryEntry() {
  try {
    const std::string here = CurrentDirectory();
    return here.find(':') == std::string::npos ? here : std::string(".");
  } catch (const EInOutError&) {
    return ".";
  }
}

// The emulator is looked for on the search path first, then in the current directory.
std::string SearchPathWithCurrentDirectory() {
  const char* path = std::getenv("PATH");
  std::string searchPath = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  searchPath += ':';
  searchPath += CurrentDirectoryEntry();
  return searchPath;
}

}  // namespace

void StartBatchFile(const WrittenFile& batchFile, ShowState) {
  const std::string pathVariable = "PATH=" + SearchPathWithCurrentDirectory();
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "PATH=", 5) != 0) envp.push_back(*entry);
  }
  envp.push_back(const_cast<char*>(pathVariable.c_str()));
  envp.push_back(nullptr);
  const char* argv[] = {"/bin/sh", "-c", kBatchRunner, "kobalnch", nullptr};

  SpawnDetached("/bin/sh", argv, envp.data(), batchFile.Descriptor(), kBatchFileDescriptor);
}

}  // namespace kobalnch
