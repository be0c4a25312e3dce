// A letter typed into the file list of a folder of a few million games, as the user feels it:
// the list focused by a click on its first line, then, round by round, a letter pressed
// through the X server (XTest) and timed to the next drawing into the file list (X Damage),
// the program left to idle and the list's letter search to forget the letter before the next.
// The letters take turns, so the selection moves far each time.
//
//   letter_bench PROGRAM ROUNDS   (with DISPLAY set, run in the folder)
//
// Prints the median, quartiles and worst; exits 1 when the median is above 50 ms.
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bench/browser_window.h"
#include "bench/statistics.h"

namespace {

using bench::Clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double kTargetMs = 50;
constexpr auto kLongest = std::chrono::seconds(120);
// Longer than a list's letter search keeps the letters typed (QApplication's keyboard input
// interval, 400 ms), so that each letter starts a search of its own.
constexpr auto kBetweenLetters = std::chrono::milliseconds(600);
constexpr char kLetters[] = "mcxbqetjwf";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROGRAM ROUNDS\n", argv[0]);
    return 2;
  }
  try {
    const int rounds = std::max(1, std::atoi(argv[2]));
    bench::XClient x;
    bench::BrowserWindow window(x, argv[1], kLongest);
    const bench::Area list = window.InWindow(bench::kFileList);
    x.Click(window.Window(), list.x + 30, list.y + 8);  // the first line, and the focus
    window.LastDrawingUntilIdle({}, kLongest);

    std::vector<double> letters;
    for (int round = 0; round < rounds; ++round) {
      const char letter = kLetters[round % (sizeof kLetters - 1)];
      const auto sent = x.Key(XK_a + (letter - 'a'));
      const auto drawn = x.WaitForDrawing(window.Window(), list, sent + kLongest);
      if (!drawn) throw std::runtime_error("no drawing after a letter");
      letters.push_back(Milliseconds(drawn->when - sent).count());
      window.LastDrawingUntilIdle({}, kLongest);
      std::this_thread::sleep_until(sent + kBetweenLetters);
    }
    const double median = bench::Median(letters);
    const bool met = median <= kTargetMs;
    std::printf(
        "%d letters: median %.1f ms (quartiles %.1f-%.1f, worst %.1f); target at most %.0f ms: "
        "%s\n",
        rounds, median, bench::Quantile(letters, 0.25), bench::Quantile(letters, 0.75),
        bench::Worst(letters), kTargetMs, met ? "met" : "missed");
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "letter_bench: %s\n", error.what());
    return 2;
  }
}
