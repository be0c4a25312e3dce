// Fuzzes the quoting of file names: for any byte string that QuoteFileName accepts, the real
// /bin/sh, running a batch file line through the same runner as a launch does, must turn the
// quoted word back into exactly that one string.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/batch_runner_posix.h"
#include "platform/errors.h"
#include "platform/file_name_quoting.h"

namespace {

std::string g_directory;

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::abort();
}

// Runs the one-line batch file through /bin/sh and returns what it printed.
std::string RunBatchLine(const std::string& line) {
  const std::string batchFile = g_directory + "/go.Bat";
  {
    std::FILE* file = std::fopen(batchFile.c_str(), "wb");
    if (file == nullptr) Fail("creating the batch file");
    std::fwrite(line.data(), 1, line.size(), file);
    std::fwrite("\r\n", 1, 2, file);
    std::fclose(file);
  }
  int output[2];
  if (::pipe(output) != 0) Fail("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addclose(&actions, output[1]);
  // No search path: should quoting ever fail, no outside program can be found to run.
  char pathVariable[] = "PATH=/nonexistent";
  char* envp[] = {pathVariable, nullptr};
  const char* argv[] = {"/bin/sh",         "-c",   kobalnch::kBatchRunner, "kobalnch",
                        batchFile.c_str(), nullptr};
  pid_t child = 0;
  const int spawnError =
      posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), envp);
  if (spawnError != 0) {
    errno = spawnError;
    Fail("starting /bin/sh");
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  std::string printed;
  char buffer[4096];
  ssize_t count = 0;
  // libFuzzer's timers interrupt system calls now and then.
  while ((count = ::read(output[0], buffer, sizeof buffer)) != 0) {
    if (count > 0) {
      printed.append(buffer, count);
    } else if (errno != EINTR) {
      Fail("reading the shell's output");
    }
  }
  ::close(output[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) Fail("waiting for the shell");
  }
  return printed;
}

void RemoveDirectory() {
  ::unlink((g_directory + "/go.Bat").c_str());
  ::rmdir(g_directory.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/kobalnch-fuzz-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) Fail("mkdtemp");
  g_directory = pattern;
  if (::chdir(pattern) != 0) Fail("chdir");
  std::atexit(RemoveDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  if (name.empty()) return 0;  // an empty name is never passed
  std::string word;
  try {
    word = kobalnch::QuoteFileName(name);
  } catch (const kobalnch::EFileNameError&) {
    return 0;  // refused with a message: nothing is written or run
  }
  const std::string expected = (name[0] == '-' ? "./" + name : name) + '\0';
  const std::string printed = RunBatchLine("printf '%s\\0' " + word);
  if (printed != expected) {
    std::fprintf(stderr, "quoted word %s came back as %zu bytes, not %zu\n", word.c_str(),
                 printed.size(), expected.size());
    std::abort();
  }
  return 0;
}
