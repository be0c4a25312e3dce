// Fuzzes the whole road of a file name to the emulator. For any byte string that the command
// line composer accepts as a file name: the command goes into line 0 of a real Command box
// (offscreen), the box's lines become the batch file's bytes, and the real /bin/sh runs that
// written bytes, handed over in a memory file through the same runner as a launch uses. The
// emulator (a script that prints its arguments) must get back exactly the switches and the
// name, and nothing else may run: the search path holds the emulator alone, and any other
// output of the shell shows. Where the batch file is one plain line, which a launch starts
// without the shell, the words the launch takes from it must be the ones the shell passed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "launch/batch_file.h"
#include "launch/command_line.h"
#include "launch/run_command.h"
#include "platform/errors/error_classes.h"
#include "platform/start/batch_runner_posix.h"
#include "platform/start/plain_batch_line_posix.h"
#include "widgets/memo_lines.h"

namespace {

std::string g_directory;
std::unique_ptr<QApplication> g_application;
std::unique_ptr<QPlainTextEdit> g_box;

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::abort();
}

// Runs the written batch file's bytes through /bin/sh, as a launch does, and returns what it
// printed.
std::string RunBatchFile(const kobalnch::BatchFile& batchFile) {
  const int handed = ::memfd_create("go.Bat", 0);
  if (handed < 0) Fail("memfd_create");
  if (::write(handed, batchFile.bytes.data(), batchFile.bytes.size()) !=
          static_cast<ssize_t>(batchFile.bytes.size()) ||
      ::lseek(handed, 0, SEEK_SET) != 0) {
    Fail("writing the memory file");
  }
  int output[2];
  if (::pipe(output) != 0) Fail("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_adddup2(&actions, handed, kobalnch::kBatchFileDescriptor);
  // The runner's other descriptors, as a launch gives them: the emulator's status (not read
  // here) and the emulator's error output (this process's own).
  posix_spawn_file_actions_addopen(&actions, kobalnch::kEmulatorStatusDescriptor, "/dev/null",
                                   O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, kobalnch::kEmulatorErrorsDescriptor);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addclose(&actions, output[1]);
  posix_spawn_file_actions_addclose(&actions, handed);
  // The runner's other two descriptors: the emulator's error output is ours, its status unread.
  posix_spawn_file_actions_adddup2(&actions, 2, kobalnch::kEmulatorErrorsDescriptor);
  posix_spawn_file_actions_addopen(&actions, kobalnch::kEmulatorStatusDescriptor, "/dev/null",
                                   O_WRONLY, 0);
  // The emulator alone on the search path: should anything else be run, it is not found.
  const std::string pathVariable = "PATH=" + g_directory + "/bin";
  char* envp[] = {const_cast<char*>(pathVariable.c_str()), nullptr};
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

void RemoveDirectory() {
  g_box.reset();
  g_application.reset();
  ::unlink((g_directory + "/go.Bat").c_str());
  ::unlink((g_directory + "/bin/Ko-Ba!").c_str());
  ::rmdir((g_directory + "/bin").c_str());
  ::rmdir(g_directory.c_str());
}

void Check(bool holds, const std::string& what, const std::string& command) {
  if (holds) return;
  std::fprintf(stderr, "%s, for the command line: %s\n", what.c_str(), command.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  char pattern[] = "/tmp/kobalnch-fuzz-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) Fail("mkdtemp");
  g_directory = pattern;
  if (::chdir(pattern) != 0) Fail("chdir");
  if (::mkdir("bin", 0755) != 0) Fail("mkdir bin");
  std::FILE* emulator = std::fopen("bin/Ko-Ba!", "wb");
  if (emulator == nullptr) Fail("writing the emulator");
  std::fputs("#!/bin/sh\nprintf '%s\\0' \"$@\"\n", emulator);
  std::fclose(emulator);
  if (::chmod("bin/Ko-Ba!", 0755) != 0) Fail("chmod");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  g_application = std::make_unique<QApplication>(*argc, *argv);
  g_box = std::make_unique<QPlainTextEdit>();
  std::atexit(RemoveDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  if (name.empty()) return 0;  // an empty name is never passed
  kobalnch::TLaunchOptions options;
  options.FileName = name;
  std::string command;
  try {
    command = kobalnch::BuildCommandLine(options);
  } catch (const kobalnch::EFileNameError&) {
    return 0;  // refused with a message: nothing is written or run
  }
  g_box->setPlainText(QStringLiteral("Ko-Ba!"));
  kobalnch::MemoLines lines(*g_box);
  std::string printed;
  kobalnch::RunCommand(lines, command, [&](const kobalnch::BatchFile& batchFile) {
    printed = RunBatchFile(batchFile);
  });

  Check(lines.Count() == 1 && lines.Line(0) == command, "line 0 of the Command box differs",
        command);
  const std::string bytes = kobalnch::BatchFileBytes(lines);
  Check(bytes == command + "\r\n", "the batch file's bytes differ", command);
  std::string expected;
  for (const char* word : {"-v", "2", "-s", "-1", "-e", "0", "-d", "0"}) {
    expected += word;
    expected += '\0';
  }
  expected += (name[0] == '-' ? "./" + name : name) + '\0';
  Check(printed == expected,
        "the emulator got " + std::to_string(printed.size()) + " bytes, not " +
            std::to_string(expected.size()),
        command);
  if (const auto words = kobalnch::PlainBatchLineWords(bytes, kobalnch::kEmulatorName)) {
    std::string started;
    for (const std::string& word : *words) started += word + '\0';
    Check(started == printed, "started without the shell, the emulator would get other words",
          command);
  }
  return 0;
}
