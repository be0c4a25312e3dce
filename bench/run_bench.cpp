// The Run action as the user feels it, measured from outside the program: from a real click on
// the Run button (through the X server, XTest) to the emulator's start (the stand-in emulator
// notes its first instruction's time), against starting `sh -c 'Ko-Ba! ...'` from this
// process (posix_spawn) to the same stand-in's start. The two take turns, the order swapped
// each round, so both meet the same machine load. This is measured with 1, 10, 100 ... games
// already running (LEVELS), each started by a Run of the program and held running by the
// stand-in, so that the program watches them all; they are ended at the end.
//
//   run_bench PROGRAM ROUNDS LEVELS...   (with DISPLAY set, in a folder holding game.pce, and
//                                         the stand-in emulator on the PATH as Ko-Ba!)
//
// Prints, for each level, both medians and quartiles, the ratio of the medians and the median
// of each round's ratio; exits 1 when a ratio is above the target, 1.5.
#include <signal.h>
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
#include "bench/statistics.h"
#include "bench/x_client.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::Clock;

constexpr double kTarget = 1.5;
// Where the form definition places the Run button and the file list's first line, in the
// client area below the menu bar (609 x 421).
constexpr int kClientHeight = 421;
constexpr int kRunX = 206 + 399 / 2, kRunY = 98 + 43 / 2;
constexpr int kFirstFileX = 6 + 30, kFirstFileY = 150 + 8;
constexpr const char* kCommand = "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce";

struct Start {
  double ms = 0;  // from the moment given to the stand-in's first instruction
  pid_t pid = 0;
};

// Waits for the stand-in's note and takes it away.
Start EmulatorStart(const fs::path& stamp, Clock::time_point since) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!fs::exists(stamp)) {
    if (Clock::now() > deadline) throw std::runtime_error("the emulator did not start in 10 s");
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  long long nanoseconds = 0;
  long pid = 0;
  std::ifstream(stamp) >> nanoseconds >> pid;
  fs::remove(stamp);
  // steady_clock is CLOCK_MONOTONIC, as the stand-in's note.
  const auto started = Clock::time_point(std::chrono::nanoseconds(nanoseconds));
  return {std::chrono::duration<double, std::milli>(started - since).count(),
          static_cast<pid_t>(pid)};
}

double SpawnShell(const fs::path& stamp) {
  const char* argv[] = {"/bin/sh", "-c", kCommand, nullptr};
  pid_t shell = 0;
  const auto start = Clock::now();
  const int error =
      posix_spawn(&shell, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ);
  if (error != 0) throw std::runtime_error(std::string("/bin/sh: ") + std::strerror(error));
  const double ms = EmulatorStart(stamp, start).ms;
  ::waitpid(shell, nullptr, 0);
  return ms;
}

// Ends the held games, each only while its process is still the stand-in.
void EndGames(const std::vector<pid_t>& games) {
  for (const pid_t game : games) {
    std::string name;
    std::ifstream("/proc/" + std::to_string(game) + "/comm") >> name;
    if (name == "Ko-Ba!") ::kill(game, SIGTERM);
  }
}

void Print(const char* what, const std::vector<double>& ms) {
  std::printf("    %-44s %.2f ms (quartiles %.2f-%.2f)\n", what, bench::Median(ms),
              bench::Quantile(ms, 0.25), bench::Quantile(ms, 0.75));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PROGRAM ROUNDS LEVELS...\n", argv[0]);
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[2]));
  std::vector<pid_t> games;
  try {
    const fs::path stamp = fs::temp_directory_path() / ("run-bench-" + std::to_string(getpid()));
    const fs::path hold = stamp.string() + ".hold";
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

    auto clickRun = [&] {
      const auto clicked = x.Click(window, kRunX, menuHeight + kRunY);
      const Start start = EmulatorStart(stamp, clicked);
      program.WaitUntilIdle();
      x.Drain();
      return start;
    };
    clickRun();  // the caches, once each
    SpawnShell(stamp);

    bool met = true;
    for (int level = 3; level < argc; ++level) {
      const auto running = static_cast<std::size_t>(std::atoi(argv[level]));
      if (!std::ofstream(hold)) throw std::runtime_error("cannot create " + hold.string());
      while (games.size() < running) games.push_back(clickRun().pid);
      fs::remove(hold);
      std::vector<double> run, shell;
      for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
          if ((round + turn) % 2 == 0) {
            run.push_back(clickRun().ms);
          } else {
            shell.push_back(SpawnShell(stamp));
          }
        }
      }
      const bench::Ratios ratios = bench::Compare(run, shell);
      const bool levelMet = ratios.Meet(kTarget);
      met = met && levelMet;
      std::printf("  %zu games running, %d rounds:\n", games.size(), rounds);
      Print("a click on Run to the emulator's start", run);
      Print("sh -c 'Ko-Ba! ...' spawned to its start", shell);
      std::printf("    %.2f x (medians), %.2f x (round by round); target at most %.2f: %s\n",
                  ratios.ofMedians, ratios.medianOfRounds, kTarget, levelMet ? "met" : "missed");
    }
    program.EndAndCpuMs();  // before the games, so that their ends bring no report
    EndGames(games);
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    EndGames(games);
    std::fprintf(stderr, "run_bench: %s\n", error.what());
    return 2;
  }
}
