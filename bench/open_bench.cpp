// Opening a huge folder in the real program, as the user feels it: from a real Return on the
// folder's line in the directory list (through the X server, XTest) to the last drawing into
// the browser's panel (X Damage) before the program idles, both lists filled; against the
// floor, bench/listing_floor, a plain program written apart from this one that lists the same
// folder (started and waited for by this process). The two take turns, the order swapped each
// round, so both meet the same caches and load.
//
//   open_bench PROGRAM FLOOR FOLDER ROUNDS TARGET   (with DISPLAY set, in FOLDER's parent,
//                                                    which holds no other sub-directory)
//
// Prints the medians and quartiles of both, the ratio of the medians and the median of each
// round's ratio; exits 1 when either ratio is above TARGET.
#include <X11/keysym.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/browser_window.h"
#include "bench/statistics.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr auto kLongest = std::chrono::seconds(120);

// The floor's run, from its start to its end, and what it printed.
struct FloorRun {
  double ms = 0;
  std::string output;
};

FloorRun RunFloor(const std::string& floor, const std::string& folder) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const char* argv[] = {floor.c_str(), folder.c_str(), nullptr};
  pid_t pid = 0;
  const auto start = Clock::now();
  const int error =
      posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (error != 0) {
    ::close(out[0]);
    throw std::runtime_error(floor + ": " + std::strerror(error));
  }
  FloorRun run;
  char buffer[4096];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, got);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.ms = Milliseconds(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(floor + " failed");
  while (!run.output.empty() && run.output.back() == '\n') run.output.pop_back();
  return run;
}

fs::path CurrentDirectoryOf(bench::ChildProcess& program) {
  return fs::read_symlink("/proc/" + std::to_string(program.ProgramPid()) + "/cwd");
}

// The program's folder must be `expected`, or the keys did not go where they should.
void Expect(bench::ChildProcess& program, const fs::path& expected, const char* when) {
  const fs::path now = CurrentDirectoryOf(program);
  if (now != expected) {
    throw std::runtime_error(std::string(when) + ", the program is in " + now.string() +
                             ", not in " + expected.string());
  }
}

void Print(const char* what, const std::vector<double>& ms) {
  std::printf("  %-34s median %8.1f ms (quartiles %.1f-%.1f, least %.1f, worst %.1f)\n", what,
              bench::Median(ms), bench::Quantile(ms, 0.25), bench::Quantile(ms, 0.75),
              bench::Quantile(ms, 0), bench::Worst(ms));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s PROGRAM FLOOR FOLDER ROUNDS TARGET\n", argv[0]);
    return 2;
  }
  try {
    const std::string floor = argv[2];
    const fs::path folder = fs::canonical(argv[3]), parent = folder.parent_path();
    const int rounds = std::max(1, std::atoi(argv[4]));
    const double target = std::atof(argv[5]);
    if (fs::current_path() != parent) throw std::runtime_error("run me in the folder's parent");

    bench::XClient x;
    bench::BrowserWindow window(x, argv[1]);
    window.KeyAndIdle(XK_Down);  // the folder's line, below the parent's
    auto open = [&] {
      const auto sent = x.Key(XK_Return);
      const auto last = window.LastDrawingUntilIdle(bench::kBrowserPanel, kLongest);
      if (!last) throw std::runtime_error("no drawing after Return");
      Expect(window.Program(), folder, "after Return");
      return Milliseconds(*last - sent).count();
    };
    auto back = [&] {  // to the parent's line, into it, and down to the folder's line again
      window.KeyAndIdle(XK_Up);
      window.KeyAndIdle(XK_Return);
      Expect(window.Program(), parent, "back in the parent");
      window.KeyAndIdle(XK_Down);
    };
    open();  // the caches, once each
    back();
    const std::string listed = RunFloor(floor, folder).output;

    std::vector<double> program, floors;
    for (int round = 0; round < rounds; ++round) {
      for (int turn = 0; turn < 2; ++turn) {
        if ((round + turn) % 2 == 0) {
          program.push_back(open());
          back();
        } else {
          floors.push_back(RunFloor(floor, folder).ms);
        }
      }
    }
    const bench::Ratios ratios = bench::Compare(program, floors);
    const bool met = ratios.Meet(target);
    std::printf("%d rounds (the floor listed %s):\n", rounds, listed.c_str());
    Print("Return to the last drawing", program);
    Print("floor, start to end", floors);
    std::printf("  %.2f x (medians), %.2f x (round by round); target at most %.2f: %s\n",
                ratios.ofMedians, ratios.medianOfRounds, target, met ? "met" : "missed");
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "open_bench: %s\n", error.what());
    return 2;
  }
}
