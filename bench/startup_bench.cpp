// Start-up of the real program against bare Qt Widgets programs, in a real X server, measured
// as the user feels it: the time from exec to the first paint of the program's window (the X
// server's Damage extension reports the first drawing into it), the CPU time the program has
// used once it idles after start (all its threads, ended ones too, as the kernel accounts the
// process), and its peak memory then. Each program starts with a fresh HOME; every round runs
// each program once, in an order rotated from round to round, so that all meet the same load
// and none always runs first or last.
//
//   startup_bench ROUNDS PROGRAM BARE_PROGRAM... (with DISPLAY set; a program is its path and,
//                                                 after a space, at most one argument)
//
// Prints each program's medians and the program's ratios to each bare program, as the ratio of
// the medians and as the median of each round's own ratio; exits 1 when a ratio to the last
// bare program is above its target.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/x_client.h"

namespace {

constexpr double kTimeTarget = 1.2;    // first paint and CPU time to idle
constexpr double kMemoryTarget = 1.1;  // peak memory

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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Ratios {
  double ofMedians, medianOfRounds;
};

Ratios Compare(const std::vector<double>& program, const std::vector<double>& bare) {
  std::vector<double> byRound;
  for (std::size_t round = 0; round < program.size(); ++round) {
    byRound.push_back(program[round] / bare[round]);
  }
  return {Median(program) / Median(bare), Median(byRound)};
}

bool Verdict(const char* what, Ratios ratios, double target) {
  const bool met = ratios.ofMedians <= target && ratios.medianOfRounds <= target;
  std::printf("  %-12s %.2f x (medians), %.2f x (round by round); target at most %.2f: %s\n", what,
              ratios.ofMedians, ratios.medianOfRounds, target, met ? "met" : "MISSED");
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ROUNDS PROGRAM BARE_PROGRAM...\n", argv[0]);
    return 2;
  }
  try {
    const int programs = argc - 2;
    const int rounds = std::max(1, std::atoi(argv[1]));
    bench::XClient x;
    std::vector<std::vector<double>> paints(programs), cpus(programs), peaks(programs);
    for (int which = 0; which < programs; ++which) Measure(x, argv[2 + which]);  // the caches
    for (int round = 0; round < rounds; ++round) {
      for (int turn = 0; turn < programs; ++turn) {
        const int which = (round + turn) % programs;
        const Sample sample = Measure(x, argv[2 + which]);
        paints[which].push_back(sample.firstPaintMs);
        cpus[which].push_back(sample.cpuMs);
        peaks[which].push_back(sample.peakMiB);
      }
    }

    std::printf("%d rounds, medians:\n", rounds);
    for (int which = 0; which < programs; ++which) {
      std::printf("  %-44s first paint %6.1f ms, CPU to idle %6.1f ms, peak memory %5.1f MiB\n",
                  argv[2 + which], Median(paints[which]), Median(cpus[which]),
                  Median(peaks[which]));
    }
    bool met = true;
    for (int bare = 1; bare < programs; ++bare) {
      const bool targeted = bare == programs - 1;
      std::printf("%s against %s:\n", argv[2], argv[2 + bare]);
      const Ratios paint = Compare(paints[0], paints[bare]);
      const Ratios cpu = Compare(cpus[0], cpus[bare]);
      const Ratios peak = Compare(peaks[0], peaks[bare]);
      if (!targeted) {
        std::printf("  first paint %.2f x, CPU %.2f x, peak memory %.2f x (medians)\n",
                    paint.ofMedians, cpu.ofMedians, peak.ofMedians);
        continue;
      }
      met = Verdict("first paint", paint, kTimeTarget) && met;
      met = Verdict("CPU to idle", cpu, kTimeTarget) && met;
      met = Verdict("peak memory", peak, kMemoryTarget) && met;
    }
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup_bench: %s\n", error.what());
    return 2;
  }
}
