// The Run action's cost as the user waits for it: from the click's handler to the emulator's
// start (the stand-in start_mark writes the clock's time as its first act), with go.Bat written,
// the emulator found and /bin/sh running the batch file; against  sh -c 'Ko-Ba! ...'  spawned
// with posix_spawn, timed to the same start. The two alternate, so both meet the same machine
// load. Prints the medians and the ratio; exits 1 when the ratio is above its target.
//
//   run_bench [ROUNDS]      (QT_QPA_PLATFORM=offscreen)
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "controls/file_list_box.h"
#include "forms/kofront.h"
#include "platform/start_request.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTarget = 2.0;

// Spawns  sh -c 'Ko-Ba! ...'  the way the launcher spawns its shell; returns its process.
pid_t SpawnShellCommand() {
  const char* argv[] = {"/bin/sh", "-c", "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce", nullptr};
  pid_t child = 0;
  posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  return child;
}

// Runs `action` and returns the milliseconds from its start to the emulator's, as the
// emulator wrote it to `mark` (steady_clock is the monotonic clock the emulator reads).
template <typename Action>
double MillisecondsToStart(const fs::path& mark, Action&& action) {
  fs::remove(mark);
  const auto start = Clock::now();
  action();
  while (!fs::exists(mark)) std::this_thread::sleep_for(std::chrono::microseconds(50));
  long long started = 0;
  std::ifstream(mark) >> started;
  const auto since = std::chrono::nanoseconds(started) - start.time_since_epoch();
  return std::chrono::duration<double, std::milli>(since).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
  std::string folder = (fs::temp_directory_path() / "kobalnch-run-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return 2;
  fs::create_directories(fs::path(folder) / "bin");
  fs::copy_file(START_MARK_PATH, fs::path(folder) / "bin" / "Ko-Ba!");
  const fs::path mark = fs::path(folder) / "started";
  setenv("KOBA_BENCH_MARK", mark.c_str(), 1);
  std::ofstream(fs::path(folder) / "game.pce") << "game";
  const std::string path = folder + "/bin:" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  setenv("PATH", path.c_str(), 1);
  fs::current_path(folder);

  int qtArgc = 1;
  kobalnch::TApplication application(qtArgc, argv);
  double runMedian = 0, trueMedian = 0;
  {
    kobalnch::TForm1 form;
    form.show();
    QApplication::processEvents();
    kobalnch::TFileListBox& files = *form.FileListBox1;
    files.setCurrentIndex(files.model()->index(0, 0));

    std::vector<double> run, spawnTrue;
    std::vector<pid_t> shells;
    for (int round = 0; round < rounds + 20; ++round) {
      const double runTime = MillisecondsToStart(mark, [&] { form.BitBtn1Click(); });
      kobalnch::WaitForRunningLaunches();
      const double trueTime =
          MillisecondsToStart(mark, [&] { shells.push_back(SpawnShellCommand()); });
      waitpid(shells.back(), nullptr, 0);
      if (round < 20) continue;  // warm-up
      run.push_back(runTime);
      spawnTrue.push_back(trueTime);
    }
    runMedian = Median(run);
    trueMedian = Median(spawnTrue);
  }
  fs::current_path("/");
  fs::remove_all(folder);

  const double ratio = runMedian / trueMedian;
  std::printf(
      "Run, click to the emulator's start: %.3f ms; sh -c 'Ko-Ba! ...': %.3f ms: ratio %.2f "
      "(target %.2f)\n",
      runMedian, trueMedian, ratio, kTarget);
  return ratio <= kTarget ? 0 : 1;
}
