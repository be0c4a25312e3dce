// POSIX: /bin/sh runs the batch file's lines (batch_runner_posix.h) in a session of its own,
// spawned without copying the front end (posix_spawn), and handed the written bytes themselves in
// a sealed memory file, which no one can open by name or change. The emulator's error output and
// the typed lines' are memory files of the launch's own, never pipes: a game whose front end has
// gone writes on and plays on. The shell's environment loses what would change the shell's own
// behaviour, and its search path ends in the current directory as ".", so that no folder's name
// is ever read as part of a search path. A batch file of one plain line starts its program
// directly, as the shell would (plain_batch_line_posix.h), without the shell's own start.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors/error_classes.h"
#include "platform/folders/descriptor_posix.h"
#include "platform/folders/folder_descriptor.h"
#include "platform/start/batch_runner_posix.h"
#include "platform/start/launch_watch_posix.h"
#include "platform/start/plain_batch_line_posix.h"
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

// The launch's environment: the front end's, without what would change the shell's own
// behaviour, its search path ending in "." (the current directory wherever the shell is), and
// PWD where it is given.
class LaunchEnvironment {
 public:
  explicit LaunchEnvironment(const std::optional<std::string>& pwd = std::nullopt)
      : path_("PATH=" + SearchPath() + ":."), pwd_(pwd ? "PWD=" + *pwd : std::string()) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (ChangesTheShell(*entry)) continue;
      if (pwd && std::strncmp(*entry, "PWD=", 4) == 0) continue;
      entries_.push_back(*entry);
    }
    entries_.push_back(const_cast<char*>(path_.c_str()));
    if (pwd) entries_.push_back(const_cast<char*>(pwd_.c_str()));
    entries_.push_back(nullptr);
  }
  LaunchEnvironment(const LaunchEnvironment&) = delete;
  LaunchEnvironment& operator=(const LaunchEnvironment&) = delete;

  char* const* get() const { return entries_.data(); }

 private:
  std::string path_;
  std::string pwd_;
  std::vector<char*> entries_;
};

// How a launch's first process starts: default handling of every signal, no blocked signals, a
// session of its own (signals to the front end's terminal or group never reach the game).
class LaunchAttributes {
 public:
  LaunchAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t signals;
    sigfillset(&signals);
    AddTheLibrarysOwnSignals(signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  }
  ~LaunchAttributes() { posix_spawnattr_destroy(&attributes_); }
  LaunchAttributes(const LaunchAttributes&) = delete;
  LaunchAttributes& operator=(const LaunchAttributes&) = delete;

  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// The descriptors a launch's first process gets, in the launch's folder: it starts there, as its
// descriptor holds it (first, before a placed descriptor may take the folder's number), with
// each of `placed` on its number, and every descriptor above the last of them closed.
class LaunchDescriptors {
 public:
  struct Placed {
    int descriptor;
    int as;
  };
  LaunchDescriptors(const LaunchFolder& folder, std::initializer_list<Placed> placed) {
    posix_spawn_file_actions_init(&actions_);
    if (folder.held != nullptr) {
      posix_spawn_file_actions_addfchdir_np(&actions_, folder.held->Get());
    }
    int last = STDERR_FILENO;
    for (const Placed& place : placed) {
      posix_spawn_file_actions_adddup2(&actions_, place.descriptor, place.as);
      last = std::max(last, place.as);
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
    posix_spawn_file_actions_addclosefrom_np(&actions_, last + 1);
#endif
  }
  ~LaunchDescriptors() { posix_spawn_file_actions_destroy(&actions_); }
  LaunchDescriptors(const LaunchDescriptors&) = delete;
  LaunchDescriptors& operator=(const LaunchDescriptors&) = delete;

  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The PWD that /bin/sh gives the programs it starts in `folder`: the front end's own PWD where
// it names that folder (a path through a link stays as it is), else the folder's own path; none
// where that path cannot be told.
std::optional<std::string> ShellWorkingDirectory(const LaunchFolder& folder) {
  const int descriptor = folder.held != nullptr ? folder.held->Get() : AT_FDCWD;
  struct stat inFolder {};
  if (::fstatat(descriptor, "", &inFolder, AT_EMPTY_PATH) != 0) return std::nullopt;
  const auto namesTheFolder = [&](const char* path) {
    struct stat named {};
    return path[0] == '/' && ::stat(path, &named) == 0 && named.st_dev == inFolder.st_dev &&
           named.st_ino == inFolder.st_ino;
  };
  if (const char* inherited = std::getenv("PWD");
      inherited != nullptr && namesTheFolder(inherited)) {
    return inherited;
  }
  std::string path(PATH_MAX, '\0');
  ssize_t length = -1;
  if (descriptor == AT_FDCWD) {
    if (::getcwd(path.data(), path.size()) != nullptr) length = ssize_t(std::strlen(path.c_str()));
  } else {
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    length = ::readlink(link.c_str(), path.data(), path.size());
  }
  if (length <= 0 || std::size_t(length) >= path.size()) return std::nullopt;
  path.resize(std::size_t(length));
  if (!namesTheFolder(path.c_str())) return std::nullopt;
  return path;
}

// A batch file of one plain line (plain_batch_line_posix.h), started as the shell would run it:
// the program as found, with the line's words, the emulator's error output file as its standard
// error, PWD as the shell sets it. Returns the process; 0 where the line is not plain or the
// program could not be started so: the shell then runs the batch file, and tells why it fails,
// as it does for every other batch file.
pid_t StartPlainLine(const BatchStart& batch, int emulatorErrors) {
  const auto words = PlainBatchLineWords(batch.bytes, batch.programName);
  if (!words) return 0;
  const auto pwd = ShellWorkingDirectory(batch.folder);
  if (!pwd) return 0;
  std::vector<const char*> arguments{batch.program.c_str()};
  for (const std::string& word : *words) arguments.push_back(word.c_str());
  arguments.push_back(nullptr);
  const LaunchEnvironment environment(pwd);
  const LaunchDescriptors descriptors(batch.folder, {{emulatorErrors, STDERR_FILENO}});
  const LaunchAttributes attributes;
  pid_t emulator = 0;
  if (::posix_spawn(&emulator, batch.program.c_str(), descriptors.get(), attributes.get(),
                    const_cast<char* const*>(arguments.data()), environment.get()) != 0) {
    return 0;
  }
  return emulator;
}

// The batch file run by /bin/sh (batch_runner_posix.h): its standard error the typed lines' error
// output file, the batch file's bytes, the status pipe and the emulator's error output file on
// the runner's descriptors. Returns the shell's process.
pid_t StartRunner(const BatchStart& batch, int typedLinesErrors, int statusWrite,
                  int emulatorErrors) {
  const Descriptor script(SealedCopy(batch.bytes));
  const auto arguments = BatchRunnerArguments(batch.programName, batch.program);
  const LaunchEnvironment environment;
  const LaunchDescriptors descriptors(batch.folder, {{typedLinesErrors, STDERR_FILENO},
                                                     {script.get(), kBatchFileDescriptor},
                                                     {statusWrite, kEmulatorStatusDescriptor},
                                                     {emulatorErrors, kEmulatorErrorsDescriptor}});
  const LaunchAttributes attributes;
  pid_t shell = 0;
  const int error = ::posix_spawn(&shell, "/bin/sh", descriptors.get(), attributes.get(),
                                  const_cast<char* const*>(arguments.data()), environment.get());
  if (error != 0) Refuse("/bin/sh", error);
  return shell;
}

}  // namespace

void StartBatchFile(const BatchStart& batch, ShowState, LaunchEnded ended) {
  Descriptor emulatorErrors(ErrorOutputFile(std::string(kEmulatorName) + " errors"));
  Descriptor typedLinesErrors(ErrorOutputFile("go.Bat errors"));
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) Refuse("no pipe for the emulator's status", errno);
  Descriptor statusRead(AboveTheLaunchDescriptors(pipeEnds[0]));
  const Descriptor statusWrite(AboveTheLaunchDescriptors(pipeEnds[1]));
  if (statusRead.get() < 0 || statusWrite.get() < 0) {
    Refuse("no pipe for the emulator's status", errno);
  }
  // A plain line's program is the launch's process, as when the shell gives its place to it:
  // the status pipe, which only the shell writes, tells nothing, and the program's end is the
  // launch's.
  pid_t launch = StartPlainLine(batch, emulatorErrors.get());
  if (launch == 0) {
    launch = StartRunner(batch, typedLinesErrors.get(), statusWrite.get(), emulatorErrors.get());
  }
  // Watched once it has started, which the launch then need not wait for; a launch that cannot
  // be watched is ended and reaped (its session's every process), never left running unwatched.
  try {
    WatchLaunch(launch, emulatorErrors.release(), typedLinesErrors.release(), statusRead.release(),
                std::move(ended));
  } catch (const ELaunchError&) {
    ::kill(-launch, SIGKILL);
    while (::waitpid(launch, nullptr, 0) < 0 && errno == EINTR) {
    }
    throw;
  }
}

}  // namespace kobalnch
