// Start-up of the real program against bare Qt Widgets programs, in a real X server, measured
// as the user feels it: the time from exec to the first paint of the program's window (the X
// server's Damage extension reports the first drawing into it), the CPU time the program has
// used once it idles after start (all its threads, in nanoseconds), and its peak memory then.
// The programs run alternately, round after round, so all meet the same machine load.
//
//   startup_bench ROUNDS PROGRAM BARE_PROGRAM... (with DISPLAY set; a program is its path and,
//                                                 after a space, at most one argument)
//
// Prints each program's medians and the program's ratios to the last bare program; exits 1
// when a ratio is above its target.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTimeTarget = 1.25;    // first paint and CPU time to idle
constexpr double kMemoryTarget = 1.15;  // peak memory

struct Sample {
  double firstPaintMs = 0;
  double cpuMs = 0;
  double peakMiB = 0;
};

double PeakMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return -1;
}

// The CPU time of all the process's threads so far, from the scheduler's own accounts.
double CpuMs(pid_t pid) {
  double nanoseconds = 0;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double running = 0;
    if (schedstat >> running) nanoseconds += running;
  }
  return nanoseconds / 1e6;
}

// Waits until the process has used no CPU for a while (at most a few seconds); returns its CPU
// time then.
double CpuMsWhenIdle(pid_t pid) {
  double last = CpuMs(pid);
  int quiet = 0;
  for (int step = 0; step < 60 && quiet < 4; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double now = CpuMs(pid);
    quiet = now - last < 0.05 ? quiet + 1 : 0;
    last = now;
  }
  return last;
}

[[noreturn]] void LostServer() {
  std::fprintf(stderr, "lost the X server\n");
  std::exit(2);
}

Sample Measure(xcb_connection_t* x, uint8_t damageEvent, const std::string& command) {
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
  // Every top-level window is watched for damage from its creation on, so no drawing into it
  // can come unseen; the first drawing into a mapped one is the first paint.
  std::set<xcb_window_t> mapped;
  Sample sample;
  for (;;) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(x),
                                                                     &std::free);
    if (!event) LostServer();
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
      xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      xcb_flush(x);
    } else if (type == XCB_MAP_NOTIFY) {
      mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window);
    } else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
      const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
      if (mapped.count(damage->drawable) != 0) break;
    }
  }
  sample.firstPaintMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  sample.cpuMs = CpuMsWhenIdle(pid);
  sample.peakMiB = PeakMiB(pid);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  xcb_flush(x);
  while (auto* late = xcb_poll_for_event(x)) std::free(late);  // unmaps, late damage
  return sample;
}

struct Summary {
  double median, low, high;
};

Summary Summarise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ROUNDS PROGRAM BARE_PROGRAM...\n", argv[0]);
    return 2;
  }
  const int programs = argc - 2;
  const int rounds = std::max(1, std::atoi(argv[1]));
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "cannot reach the X server\n");
    return 2;
  }
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
  if (damage == nullptr || !damage->present) {
    std::fprintf(stderr, "the X server has no Damage extension\n");
    return 2;
  }
  std::free(xcb_damage_query_version_reply(
      x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  std::vector<std::vector<double>> paints(programs), cpus(programs), peaks(programs);
  for (int which = 0; which < programs; ++which) {
    Measure(x, damage->first_event, argv[2 + which]);  // fills the caches
  }
  for (int round = 0; round < rounds; ++round) {
    for (int which = 0; which < programs; ++which) {
      const Sample sample = Measure(x, damage->first_event, argv[2 + which]);
      paints[which].push_back(sample.firstPaintMs);
      cpus[which].push_back(sample.cpuMs);
      peaks[which].push_back(sample.peakMiB);
    }
  }
  xcb_disconnect(x);

  std::printf("%d rounds, medians [lowest-highest]:\n", rounds);
  std::vector<Summary> paint, cpu, peak;
  for (int which = 0; which < programs; ++which) {
    paint.push_back(Summarise(paints[which]));
    cpu.push_back(Summarise(cpus[which]));
    peak.push_back(Summarise(peaks[which]));
    std::printf(
        "  %-40s first paint %6.1f ms [%.1f-%.1f], CPU to idle %6.1f ms [%.1f-%.1f], peak "
        "memory %5.1f MiB\n",
        argv[2 + which], paint[which].median, paint[which].low, paint[which].high,
        cpu[which].median, cpu[which].low, cpu[which].high, peak[which].median);
  }
  bool met = true;
  for (int bare = 1; bare < programs; ++bare) {
    const double paintRatio = paint[0].median / paint[bare].median;
    const double cpuRatio = cpu[0].median / cpu[bare].median;
    const double peakRatio = peak[0].median / peak[bare].median;
    std::printf("against %s: first paint %.2f x, CPU %.2f x, peak memory %.2f x\n", argv[2 + bare],
                paintRatio, cpuRatio, peakRatio);
    // The same, round by round: each round's programs ran within a second of each other, so a
    // round's ratio is free of the slower drifts of a shared machine's load.
    std::vector<double> paintRatios, cpuRatios;
    for (int round = 0; round < rounds; ++round) {
      paintRatios.push_back(paints[0][round] / paints[bare][round]);
      cpuRatios.push_back(cpus[0][round] / cpus[bare][round]);
    }
    const Summary paintByRound = Summarise(paintRatios), cpuByRound = Summarise(cpuRatios);
    std::printf("  round by round: first paint %.2f x [%.2f-%.2f], CPU %.2f x [%.2f-%.2f]\n",
                paintByRound.median, paintByRound.low, paintByRound.high, cpuByRound.median,
                cpuByRound.low, cpuByRound.high);
    if (bare == programs - 1) {
      std::printf("targets against it: first paint and CPU at most %.2f x, memory at most %.2f x\n",
                  kTimeTarget, kMemoryTarget);
      met = paintRatio <= kTimeTarget && cpuRatio <= kTimeTarget && peakRatio <= kMemoryTarget;
    }
  }
  return met ? 0 : 1;
}
