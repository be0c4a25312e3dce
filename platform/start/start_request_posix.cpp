// POSIX: /bin/sh runs the batch file's lines (batch_runner_posix.h) in a session of its own,
// spawned without copying the front end (posix_spawn), and handed the written bytes themselves in
// a sealed memory file, which no one can open by name or change. The emulator's error output and
// the typed lines' are memory files of the launch's own, never pipes: a game whose front end has
// gone writes on and plays on. The shell's environment loses what would change the shell's own
// behaviour, and its search path ends in the current directory as ".", so that no folder's name
// is ever read as part of a search path.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors/error_classes.h"
#include "platform/folders/descriptor_posix.h"
#include "platform/folders/folder_descriptor.h"
#include "platform/start/batch_runner_posix.h"
#include "platform/start/launch_watch_posix.h"
#include "platform/start/program_search.h"
#include "platform/start/start_request.h"

extern char** environ;

namespace kobalnch {

namespace {

[[noreturn]] void Refuse(const std::string& what, int error) {
  throw NotStartedError(what + ": " + std::strerror(error));
}

// `descriptor` moved above the ones the launch is given (the standard ones and the runner's), so
// that placing descriptors in the child never overwrites another one it still needs.
int AboveTheLaunchDescriptors(int descriptor) {
  if (descriptor < 0 || descriptor > kEmulatorErrorsDescriptor) return descriptor;
  const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, kEmulatorErrorsDescriptor + 1);
  ::close(descriptor);
  return moved;
}

// A memory file holding `bytes`, sealed against every change, read from its first byte.
int SealedCopy(const std::string& bytes) {
  Descriptor file(
      AboveTheLaunchDescriptors(::memfd_create("go.Bat", MFD_CLOEXEC | MFD_ALLOW_SEALING)));
  if (file.get() < 0) Refuse("the batch file cannot be handed to /bin/sh", errno);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Refuse("the batch file cannot be handed to /bin/sh", errno);
    done += static_cast<std::size_t>(written);
  }
  if (::fcntl(file.get(), F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE) !=
          0 ||
      ::lseek(file.get(), 0, SEEK_SET) != 0) {
    Refuse("the batch file cannot be sealed", errno);
  }
  return file.release();
}

// Variables that change what the shell itself does (/bin/sh may be bash): exported functions
// that would replace any command, start-up files, options, the trace prompt.
bool ChangesTheShell(const char* entry) {
  if (std::strncmp(entry, "BASH_FUNC_", 10) == 0) return true;
  for (const char* name : {"BASH_ENV", "ENV", "SHELLOPTS", "BASHOPTS", "PS4", "PATH"}) {
    const std::size_t length = std::strlen(name);
    if (std::strncmp(entry, name, length) == 0 && entry[length] == '=') return true;
  }
  return false;
}

// An error output of the launch: an empty memory file that every writer appends to.
int ErrorOutputFile(const std::string& name) {
  Descriptor file(AboveTheLaunchDescriptors(::memfd_create(name.c_str(), MFD_CLOEXEC)));
  if (file.get() < 0 || ::fcntl(file.get(), F_SETFL, O_APPEND) != 0) {
    Refuse("no file for its error output", errno);
  }
  return file.release();
}

// The C library keeps signals of its own below SIGRTMIN out of every set that sigfillset and
// sigaddset make, and its posix_spawn leaves a signal ignored in the child unless the set of
// signals to default holds it: their bits are set by hand, so that the launch starts with every
// signal at its default.
void AddTheLibrarysOwnSignals(sigset_t& signals) {
#ifdef __GLIBC__
  constexpr int kBitsPerWord = 8 * sizeof signals.__val[0];
  for (int signal = 32; signal < SIGRTMIN; ++signal) {
    signals.__val[(signal - 1) / kBitsPerWord] |= 1UL << ((signal - 1) % kBitsPerWord);
  }
#else
  (void)signals;
#endif
}

}  // namespace

void StartBatchFile(const BatchStart& batch, ShowState, LaunchEnded ended) {
  const Descriptor script(SealedCopy(batch.bytes));
  Descriptor emulatorErrors(ErrorOutputFile(std::string(kEmulatorName) + " errors"));
  Descriptor typedLinesErrors(ErrorOutputFile("go.Bat errors"));
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) Refuse("no pipe for the emulator's status", errno);
  Descriptor statusRead(AboveTheLaunchDescriptors(pipeEnds[0]));
  const Descriptor statusWrite(AboveTheLaunchDescriptors(pipeEnds[1]));
  if (statusRead.get() < 0 || statusWrite.get() < 0) {
    Refuse("no pipe for the emulator's status", errno);
  }
  // The search path ends in ".", the current directory wherever the shell is.
  const std::string pathVariable = "PATH=" + SearchPath() + ":.";
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!ChangesTheShell(*entry)) environment.push_back(*entry);
  }
  environment.push_back(const_cast<char*>(pathVariable.c_str()));
  environment.push_back(nullptr);
  const auto arguments = BatchRunnerArguments(batch.programName, batch.program);

  // The child gets its standard input and output, the typed lines' error output file as its
  // standard error, the script, the status pipe, the emulator's error output file, and nothing
  // else; default signal handling, no blocked signals, a session of its own (signals to the
  // front end's terminal or group never reach the game).
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The shell starts in the launch's folder, as its descriptor holds it; first, before the
  // placed descriptors may take the folder's number.
  if (batch.folder.held != nullptr) {
    posix_spawn_file_actions_addfchdir_np(&actions, batch.folder.held->Get());
  }
  posix_spawn_file_actions_adddup2(&actions, typedLinesErrors.get(), STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, script.get(), kBatchFileDescriptor);
  posix_spawn_file_actions_adddup2(&actions, statusWrite.get(), kEmulatorStatusDescriptor);
  posix_spawn_file_actions_adddup2(&actions, emulatorErrors.get(), kEmulatorErrorsDescriptor);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
  posix_spawn_file_actions_addclosefrom_np(&actions, kEmulatorErrorsDescriptor + 1);
#endif
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigfillset(&signals);
  AddTheLibrarysOwnSignals(signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  pid_t shell = 0;
  const int error = ::posix_spawn(&shell, "/bin/sh", &actions, &attributes,
                                  const_cast<char* const*>(arguments.data()), environment.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) Refuse("/bin/sh", error);
  // Watched once it has started, which the launch then need not wait for; a launch that cannot
  // be watched is ended and reaped (its session's every process), never left running unwatched.
  try {
    WatchLaunch(shell, emulatorErrors.release(), typedLinesErrors.release(), statusRead.release(),
                std::move(ended));
  } catch (const ELaunchError&) {
    ::kill(-shell, SIGKILL);
    while (::waitpid(shell, nullptr, 0) < 0 && errno == EINTR) {
    }
    throw;
  }
}

}  // namespace kobalnch
