// Stands in for the emulator in the Run benchmark: its first act writes the monotonic clock's
// time, in nanoseconds, to the file $KOBA_BENCH_MARK, so that the benchmark times a launch to the
// emulator's start.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* mark = std::getenv("KOBA_BENCH_MARK");
  if (mark == nullptr) return 2;
  const std::string text = std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec);
  const std::string part = std::string(mark) + ".part";
  const int file = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return 1;
  const bool whole = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(file);
  return whole && rename(part.c_str(), mark) == 0 ? 0 : 1;
}
