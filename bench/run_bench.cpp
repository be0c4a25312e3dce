// The Run action as the user feels it, measured from outside the program: from a real click on
// the Run button (through the X server, XTest) to the emulator's start (the stand-in emulator
// notes its first instruction's time), against starting `sh -c 'Ko-Ba! ...'` from this
// process (posix_spawn) to the same stand-in's start. The two take turns, the order swapped
// each round, so both meet the same machine load.
//
//   run_bench PROGRAM ROUNDS   (with DISPLAY set, in a folder holding game.pce, and the
//                               stand-in emulator on the PATH as Ko-Ba!)
//
// Prints both medians, the ratio of the medians and the median of each round's ratio; exits 1
// when either ratio is above its target.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_process.h"
#include "bench/x_client.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::Clock;

constexpr double kTarget = 2.0;
// Where the form definition places the Run button and the file list's first line, in the
// client area below the menu bar (609 x 421).
constexpr int kClientHeight = 421;
constexpr int kRunX = 206 + 399 / 2, kRunY = 98 + 43 / 2;
constexpr int kFirstFileX = 6 + 30, kFirstFileY = 150 + 8;
constexpr const char* kCommand = "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce";

// Waits for the stand-in's note; returns the milliseconds from `since` to its start.
double EmulatorStartMs(const fs::path& stamp, Clock::time_point since) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!fs::exists(stamp)) {
    if (Clock::now() > deadline) throw std::runtime_error("the emulator did not start in 10 s");
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  long long nanoseconds = 0;
  std::ifstream(stamp) >> nanoseconds;
  fs::remove(stamp);
  // steady_clock is CLOCK_MONOTONIC, as the stand-in's note.
  const auto started = Clock::time_point(std::chrono::nanoseconds(nanoseconds));
  return std::chrono::duration<double, std::milli>(started - since).count();
}

double SpawnShell(const fs::path& stamp) {
  const char* argv[] = {"/bin/sh", "-c", kCommand, nullptr};
  pid_t shell = 0;
  const auto start = Clock::now();
  const int error =
      posix_spawn(&shell, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ);
  if (error != 0) throw std::runtime_error(std::string("/bin/sh: ") + std::strerror(error));
  const double ms = EmulatorStartMs(stamp, start);
  ::waitpid(shell, nullptr, 0);
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROGRAM ROUNDS\n", argv[0]);
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[2]));
  try {
    const fs::path stamp = fs::temp_directory_path() / ("run-bench-" + std::to_string(getpid()));
    ::setenv("EMULATOR_STAMP", stamp.c_str(), 1);
    bench::XClient x;
    bench::ChildProcess program({argv[1]});
    const auto paint = x.WaitForFirstPaint(std::chrono::seconds(30));
    if (!paint) throw std::runtime_error("the program painted no window within 30 s");
    const xcb_window_t window = paint->window;
    x.Focus(window);
    program.WaitUntilIdle();
    const int menuHeight = x.Geometry(window).height - kClientHeight;
    x.Click(window, kFirstFileX, menuHeight + kFirstFileY);  // selects game.pce
    program.WaitUntilIdle();

    std::vector<double> run, shell;
    auto clickRun = [&] {
      const auto clicked = x.Click(window, kRunX, menuHeight + kRunY);
      run.push_back(EmulatorStartMs(stamp, clicked));
      program.WaitUntilIdle();
      x.Drain();
    };
    auto spawnShell = [&] { shell.push_back(SpawnShell(stamp)); };
    clickRun();  // the caches, once each
    spawnShell();
    run.clear();
    shell.clear();
    for (int round = 0; round < rounds; ++round) {
      if (round % 2 == 0) {
        clickRun();
        spawnShell();
      } else {
        spawnShell();
        clickRun();
      }
    }

    std::vector<double> byRound;
    for (int round = 0; round < rounds; ++round) byRound.push_back(run[round] / shell[round]);
    const double ofMedians = Median(run) / Median(shell), medianOfRounds = Median(byRound);
    const bool met = ofMedians <= kTarget && medianOfRounds <= kTarget;
    std::printf(
        "%d rounds: click on Run to the emulator's start %.2f ms; sh -c '%s' spawned to its "
        "start %.2f ms\n  %.2f x (medians), %.2f x (round by round); target at most %.2f: %s\n",
        rounds, Median(run), kCommand, Median(shell), ofMedians, medianOfRounds, kTarget,
        met ? "met" : "MISSED");
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "run_bench: %s\n", error.what());
    return 2;
  }
}
