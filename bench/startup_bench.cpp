// Start-up of the real program against bare Qt Widgets programs, in a real X server, measured
// as the user feels it: the time from exec to the first paint of the program's window (the X
// server's Damage extension reports the first drawing into it), the CPU time the program has
// used once it idles after start (all its threads, ended ones too, as the kernel accounts the
// process), and its peak memory then. Each program starts with a fresh HOME; every round runs
// each program once, in an order rotated from round to round, so that all meet the same load
// and none always runs first or last.
//
//   startup_bench ROUNDS PROGRAM [TIME_TARGET MEMORY_TARGET FLOOR]...
//       (with DISPLAY set; a program is its path and, after a space, at most one argument; a
//       target is the most the program may take, as a multiple of the floor: TIME_TARGET for
//       the first paint and the CPU time, MEMORY_TARGET for the peak memory; "-" for none)
//
// Prints each program's medians and quartiles and the program's ratios to each floor, as the
// ratio of the medians and as the median of each round's own ratio; exits 1 when a ratio is
// above its target.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/statistics.h"
#include "bench/x_client.h"

namespace {

struct Sample {
  double firstPaintMs = 0;
  double cpuMs = 0;
  double peakMiB = 0;
};

std::vector<std::string> Arguments(const std::string& command) {
  const auto space = command.find(' ');
  if (space == std::string::npos) return {command};
  return {command.substr(0, space), command.substr(space + 1)};
}

Sample Measure(bench::XClient& x, const std::string& command) {
  const auto start = bench::Clock::now();
  bench::ChildProcess program(Arguments(command));
  const auto paint = x.WaitForFirstPaint(std::chrono::seconds(30));
  if (!paint) throw std::runtime_error(command + " painted no window within 30 s");
  Sample sample;
  sample.firstPaintMs = std::chrono::duration<double, std::milli>(paint->when - start).count();
  program.WaitUntilIdle();
  sample.peakMiB = program.PeakMiB();
  sample.cpuMs = program.EndAndCpuMs();
  x.Drain();  // unmaps, late drawings
  return sample;
}

struct Floor {
  double timeTarget = NAN, memoryTarget = NAN;  // NAN: none
  std::string command;
};

double Target(const std::string& text) { return text == "-" ? NAN : std::stod(text); }

bool Verdict(const char* what, const std::vector<double>& program, const std::vector<double>& floor,
             double target) {
  const bench::Ratios ratios = bench::Compare(program, floor);
  if (std::isnan(target)) {
    std::printf("  %-12s %.2f x (medians), %.2f x (round by round)\n", what, ratios.ofMedians,
                ratios.medianOfRounds);
    return true;
  }
  const bool met = ratios.Meet(target);
  std::printf("  %-12s %.2f x (medians), %.2f x (round by round); target at most %.2f: %s\n", what,
              ratios.ofMedians, ratios.medianOfRounds, target, met ? "met" : "missed");
  return met;
}

void Print(const char* what, const std::vector<double>& values, const char* unit,
           const char* after) {
  std::printf(" %s %.1f %s (%.1f-%.1f)%s", what, bench::Median(values), unit,
              bench::Quantile(values, 0.25), bench::Quantile(values, 0.75), after);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (argc - 3) % 3 != 0) {
    std::fprintf(stderr, "usage: %s ROUNDS PROGRAM [TIME_TARGET MEMORY_TARGET FLOOR]...\n",
                 argv[0]);
    return 2;
  }
  try {
    const int rounds = std::max(1, std::atoi(argv[1]));
    std::vector<Floor> floors;
    for (int arg = 3; arg + 2 < argc; arg += 3) {
      floors.push_back({Target(argv[arg]), Target(argv[arg + 1]), argv[arg + 2]});
    }
    std::vector<std::string> commands{argv[2]};
    for (const Floor& floor : floors) commands.push_back(floor.command);
    const int programs = static_cast<int>(commands.size());
    bench::XClient x;
    std::vector<std::vector<double>> paints(programs), cpus(programs), peaks(programs);
    for (int which = 0; which < programs; ++which) Measure(x, commands[which]);  // the caches
    for (int round = 0; round < rounds; ++round) {
      for (int turn = 0; turn < programs; ++turn) {
        const int which = (round + turn) % programs;
        const Sample sample = Measure(x, commands[which]);
        paints[which].push_back(sample.firstPaintMs);
        cpus[which].push_back(sample.cpuMs);
        peaks[which].push_back(sample.peakMiB);
      }
    }

    std::printf("%d rounds, medians (quartiles):\n", rounds);
    for (int which = 0; which < programs; ++which) {
      std::printf("  %s:", commands[which].c_str());
      Print("first paint", paints[which], "ms", ",");
      Print("CPU to idle", cpus[which], "ms", ",");
      Print("peak memory", peaks[which], "MiB", "\n");
    }
    bool met = true;
    for (int floor = 1; floor < programs; ++floor) {
      const Floor& against = floors[floor - 1];
      std::printf("%s against %s:\n", argv[2], against.command.c_str());
      met = Verdict("first paint", paints[0], paints[floor], against.timeTarget) && met;
      met = Verdict("CPU to idle", cpus[0], cpus[floor], against.timeTarget) && met;
      met = Verdict("peak memory", peaks[0], peaks[floor], against.memoryTarget) && met;
    }
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup_bench: %s\n", error.what());
    return 2;
  }
}
