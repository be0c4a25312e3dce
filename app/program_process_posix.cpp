#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "app/program_process.h"

namespace kobalnch {

namespace {

// The pipe's end on which the program reports its exit code (-1: none, it runs in the process
// started); the program's process id, for the process started to pass signals on to.
int reportEnd = -1;
volatile pid_t program = 0;
volatile sig_atomic_t passedOn = 0;

void PassOn(int signalNumber) {
  if (program > 0) kill(program, signalNumber);
  passedOn = signalNumber;
}

// After a signal was passed on: ended by the same signal, as a program without the child would
// be, once the program has ended (its window gone), or after a while should the kernel hold it.
[[noreturn]] void EndAsSignalled(pid_t child, int signalNumber) {
  const timespec pause{0, 10'000'000};
  for (int waited = 0; waited < 500 && waitpid(child, nullptr, WNOHANG) == 0; ++waited) {
    nanosleep(&pause, nullptr);
  }
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
  _exit(128 + signalNumber);
}

// Waits for the program's report; without one (it crashed or was killed), for its own end.
[[noreturn]] void EndWithTheProgram(int reports, pid_t child) {
  unsigned char code = 0;
  ssize_t got = 0;
  do {
    got = read(reports, &code, 1);
    if (passedOn != 0) EndAsSignalled(child, passedOn);
  } while (got < 0 && errno == EINTR);
  if (got == 1) _exit(code);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) _exit(1);
  }
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  const int ending = WIFSIGNALED(status) ? WTERMSIG(status) : SIGABRT;
  signal(ending, SIG_DFL);
  raise(ending);
  _exit(128 + ending);
}

}  // namespace

void RunProgramInChildProcess() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;  // no pipe to report on: the program runs right here
  const pid_t started = getpid();
  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return;
  }
  if (child == 0) {
    close(ends[0]);
    reportEnd = ends[1];
    // The process started ended in a way that it cannot pass on (SIGKILL): the program ends
    // with it, as it would have without the child.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != started) raise(SIGTERM);
    return;
  }
  close(ends[1]);
  program = child;
  struct sigaction passOn = {};
  passOn.sa_handler = PassOn;
  sigemptyset(&passOn.sa_mask);
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    sigaction(signalNumber, &passOn, nullptr);
  }
  EndWithTheProgram(ends[0], child);
}

void ReportProgramEnd(int exitCode) {
  if (reportEnd < 0) return;
  // What is left of the program holds no folder busy (a stick the user unmounts next): its
  // current directory goes to the root. Nothing after this needs it.
  if (chdir("/") != 0) {
    // A root that cannot be entered keeps the folder: the program's end is reported all the same.
  }
  const auto code = static_cast<unsigned char>(exitCode);
  while (write(reportEnd, &code, 1) < 0 && errno == EINTR) {
  }
  close(reportEnd);
  reportEnd = -1;
}

}  // namespace kobalnch
