// Start-up of the real program against a bare Qt Widgets program, in a real X server: the time
// from exec to the first top-level window mapped, and the peak memory of the program idle
// after start. The two run alternately, round after round, so both meet the same machine load.
//
//   startup_bench ROUNDS PROGRAM BARE_PROGRAM [BARE_PROGRAM_WITH_TEXT]     (with DISPLAY set)
//
// Prints the medians and the ratios; exits 1 when a ratio to the bare program is above its
// target. The bare program with one line of text, if given, is measured too, for reference.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTimeTarget = 1.25;
constexpr double kMemoryTarget = 1.3;

struct Sample {
  double milliseconds = 0;
  long peakKiB = 0;
};

long PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Starts `program`, waits until it maps a top-level window, lets it idle, notes its peak
// memory and ends it.
// A program is its path and, after a space, at most one argument.
Sample Measure(xcb_connection_t* x, const std::string& command) {
  const auto space = command.find(' ');
  const std::string program = command.substr(0, space);
  const std::string argument = space == std::string::npos ? "" : command.substr(space + 1);
  const char* argv[] = {program.c_str(), argument.empty() ? nullptr : argument.c_str(), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) !=
      0) {
    std::perror(program.c_str());
    std::exit(2);
  }
  Sample sample;
  for (;;) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(x),
                                                                     &std::free);
    if (!event) {
      std::fprintf(stderr, "lost the X server\n");
      std::exit(2);
    }
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) break;
  }
  sample.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // idle after start
  sample.peakKiB = PeakKiB(pid);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  xcb_flush(x);
  while (auto* late = xcb_poll_for_event(x)) std::free(late);  // unmaps and the like
  return sample;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s ROUNDS PROGRAM BARE_PROGRAM [BARE_PROGRAM_WITH_TEXT]\n",
                 argv[0]);
    return 2;
  }
  const int programs = argc - 2;
  const int rounds = std::max(1, std::atoi(argv[1]));
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "cannot reach the X server\n");
    return 2;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  std::vector<double> times[3], peaks[3];
  for (int which = 0; which < programs; ++which) Measure(x, argv[2 + which]);  // fills caches
  for (int round = 0; round < rounds; ++round) {
    for (int which = 0; which < programs; ++which) {
      const Sample sample = Measure(x, argv[2 + which]);
      times[which].push_back(sample.milliseconds);
      peaks[which].push_back(static_cast<double>(sample.peakKiB));
    }
  }
  xcb_disconnect(x);

  const double time = Median(times[0]), bareTime = Median(times[1]);
  const double peak = Median(peaks[0]), barePeak = Median(peaks[1]);
  const double timeRatio = time / bareTime, memoryRatio = peak / barePeak;
  std::printf(
      "start-up to window shown: %.1f ms, bare Qt program %.1f ms: ratio %.2f (target %.2f)\n",
      time, bareTime, timeRatio, kTimeTarget);
  std::printf(
      "peak memory idle after start: %.1f MiB, bare Qt program %.1f MiB: ratio %.2f (target "
      "%.2f)\n",
      peak / 1024, barePeak / 1024, memoryRatio, kMemoryTarget);
  if (programs == 3) {
    const double textTime = Median(times[2]), textPeak = Median(peaks[2]);
    std::printf(
        "for reference, a bare Qt program with one line of text: %.1f ms, %.1f MiB; the program "
        "against it: %.2f x the time, %.2f x the memory\n",
        textTime, textPeak / 1024, time / textTime, peak / textPeak);
  }
  return timeRatio <= kTimeTarget && memoryRatio <= kMemoryTarget ? 0 : 1;
}
