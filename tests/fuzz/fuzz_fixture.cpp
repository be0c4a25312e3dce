#include "tests/fuzz/fuzz_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/errors/error_classes.h"
#include "platform/start/batch_runner_posix.h"
#include "platform/start/plain_batch_line_posix.h"

namespace fuzz {

namespace {

std::string g_directory;
std::unique_ptr<QApplication> g_application;
std::unique_ptr<QPlainTextEdit> g_box;

void RemoveDirectory() {
  g_box.reset();
  g_application.reset();
  ::unlink((g_directory + "/go.Bat").c_str());
  ::unlink((g_directory + "/bin/Ko-Ba!").c_str());
  ::rmdir((g_directory + "/bin").c_str());
  ::rmdir(g_directory.c_str());
}

// `descriptor` moved above the ones the runner is given, so that placing those never closes it
// first; it stays closed on exec.
int AboveTheRunnersDescriptors(int descriptor) {
  if (descriptor < 0) Fail("making a descriptor");
  const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 10);
  if (moved < 0) Fail("moving a descriptor");
  ::close(descriptor);
  return moved;
}

}  // namespace

void Fail(const char* what) {
  std::perror(what);
  std::abort();
}

void Check(bool holds, const std::string& what, const std::string& command) {
  if (holds) return;
  std::fprintf(stderr, "%s, for the command line: %s\n", what.c_str(), command.c_str());
  std::abort();
}

void SetUp(int* argc, char*** argv) {
  char pattern[] = "/tmp/kobalnch-fuzz-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) Fail("mkdtemp");
  g_directory = pattern;
  if (::chdir(pattern) != 0) Fail("chdir");
  if (::mkdir("bin", 0755) != 0) Fail("mkdir bin");
  std::FILE* emulator = std::fopen("bin/Ko-Ba!", "wb");
  if (emulator == nullptr) Fail("writing the emulator");
  std::fputs("#!/bin/sh\nfor argument; do printf '%s\\0' \"$argument\"; done\n", emulator);
  std::fclose(emulator);
  if (::chmod("bin/Ko-Ba!", 0755) != 0) Fail("chmod");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  g_application = std::make_unique<QApplication>(*argc, *argv);
  g_box = std::make_unique<QPlainTextEdit>();
  std::atexit(RemoveDirectory);
}

QPlainTextEdit& CommandBox() { return *g_box; }

std::optional<std::string> WordsStartedWithoutShell(const std::string& batchBytes) {
  const auto words = kobalnch::PlainBatchLineWords(batchBytes, kobalnch::kEmulatorName);
  if (!words) return std::nullopt;
  std::string printed;
  for (const std::string& word : *words) printed += word + '\0';
  return printed;
}

std::string RunWithShell(const std::string& batchBytes) {
  const int handed = AboveTheRunnersDescriptors(::memfd_create("go.Bat", MFD_CLOEXEC));
  if (::write(handed, batchBytes.data(), batchBytes.size()) !=
          static_cast<ssize_t>(batchBytes.size()) ||
      ::lseek(handed, 0, SEEK_SET) != 0) {
    Fail("writing the memory file");
  }
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) Fail("pipe");
  output[0] = AboveTheRunnersDescriptors(output[0]);
  output[1] = AboveTheRunnersDescriptors(output[1]);
  // The runner's descriptors, as a launch gives them: the batch file, the emulator's status (not
  // read here) and the emulator's error output (this process's own). Everything else of this
  // process closes as the shell starts.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, handed, kobalnch::kBatchFileDescriptor);
  posix_spawn_file_actions_addopen(&actions, kobalnch::kEmulatorStatusDescriptor, "/dev/null",
                                   O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, kobalnch::kEmulatorErrorsDescriptor);
  // The emulator alone on the search path: should anything else be run, it is not found. A home
  // folder, so that a tilde the shell would expand shows.
  const std::string pathVariable = "PATH=" + g_directory + "/bin";
  const std::string homeVariable = "HOME=" + g_directory + "/home";
  char* envp[] = {const_cast<char*>(pathVariable.c_str()), const_cast<char*>(homeVariable.c_str()),
                  nullptr};
  const std::string emulator = g_directory + "/bin/Ko-Ba!";
  const std::string name = kobalnch::kEmulatorName;
  const auto argv = kobalnch::BatchRunnerArguments(name, emulator);
  pid_t child = 0;
  const int spawnError = posix_spawn(&child, "/bin/sh", &actions, nullptr,
                                     const_cast<char* const*>(argv.data()), envp);
  if (spawnError != 0) {
    errno = spawnError;
    Fail("starting /bin/sh");
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  ::close(handed);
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

}  // namespace fuzz
