// Stands in for the emulator: its first deed is to note when it started (CLOCK_MONOTONIC, in
// nanoseconds) and its process id in the file that EMULATOR_STAMP names; then it ends with
// success, or, when a file named as the stamp with ".hold" after it exists, it stays running
// as a game does until it is ended by a signal.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* stamp = std::getenv("EMULATOR_STAMP");
  if (stamp == nullptr) return 0;
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%lld %ld\n",
                                   now.tv_sec * 1000000000LL + static_cast<long long>(now.tv_nsec),
                                   static_cast<long>(getpid()));
  // Written whole under another name, then renamed, so a reader never sees half of it.
  char partial[4096], hold[4096];
  std::snprintf(partial, sizeof partial, "%s.part.%ld", stamp, static_cast<long>(getpid()));
  std::snprintf(hold, sizeof hold, "%s.hold", stamp);
  const int file = ::open(partial, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) {
    std::perror(partial);
    return 1;
  }
  const bool written = ::write(file, text, static_cast<size_t>(length)) == length;
  if (::close(file) != 0 || !written || std::rename(partial, stamp) != 0) {
    std::perror(stamp);
    return 1;
  }
  if (::access(hold, F_OK) == 0) {
    for (;;) ::pause();
  }
  return 0;
}
