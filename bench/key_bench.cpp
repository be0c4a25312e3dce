// How soon the real program answers real keys while it reads a huge folder and while the
// folder's lists arrive, measured from outside as the user feels it. From the Return on the
// folder's line on, with no wait for its answer: a click on the "Sound Emulation?" check box,
// then a Space every 30 ms, each sent through the X server (XTest) on its time whatever came
// of the last, and each timed from its sending to the next drawing into the check box (X
// Damage), a part of the window that nothing else draws; until the program has idled and
// a further number of keys have been answered. Each opening starts the program afresh.
//
//   key_bench PROGRAM FOLDER OPENINGS   (with DISPLAY set; run in FOLDER's parent, which holds
//                                        no other sub-directory)
//
// The first probe, the click sent right after the Return, is answered once the Return's own
// handling is over. Prints how long the program was busy, and the keys' median, 99th
// percentile and worst; exits 1 when the worst key answered later than 50 ms.
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/browser_window.h"
#include "bench/statistics.h"

namespace {

using bench::Clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double kTargetMs = 50;
constexpr auto kKeyInterval = std::chrono::milliseconds(30);
constexpr auto kLongest = std::chrono::seconds(120);
// Busy: more than a tenth of a CPU over the last stretch of this length.
constexpr auto kBusyWindow = std::chrono::milliseconds(300);
constexpr int kKeysAfterBusy = 10;

struct Opening {
  double busyMs = 0;
  std::vector<double> keys;
};

Opening ProbeOpening(bench::XClient& x, bench::BrowserWindow& window) {
  const xcb_window_t id = window.Window();
  const bench::Area box = window.InWindow(bench::kSoundCheck);
  Opening opening;
  std::vector<Clock::time_point> sent, boxDrawn;
  const auto opened = x.Key(XK_Return);
  sent.push_back(x.Click(id, box.x + 8, box.y + box.height / 2));
  std::vector<std::pair<Clock::time_point, double>> cpu{
      {opened, window.Program().LiveCpuNs() / 1e6}};
  auto busyUntil = opened;
  for (int after = 0; after < kKeysAfterBusy;) {
    const auto next = sent.back() + kKeyInterval;
    while (auto drawing = x.WaitForDrawing(id, {}, next)) {
      if (drawing->area.Meets(box)) boxDrawn.push_back(drawing->when);
    }
    // Busy while a tenth of a CPU or more went into the last stretch.
    cpu.emplace_back(Clock::now(), window.Program().LiveCpuNs() / 1e6);
    const auto since = std::find_if(cpu.begin(), cpu.end(), [&](const auto& sample) {
      return cpu.back().first - sample.first <= kBusyWindow;
    });
    const double used = cpu.back().second - since->second;
    const double span = Milliseconds(cpu.back().first - since->first).count();
    if (span < 0.5 * Milliseconds(kBusyWindow).count() || used > 0.1 * span) {
      busyUntil = cpu.back().first;
      after = 0;
    } else {
      ++after;
    }
    if (Clock::now() - opened > kLongest) throw std::runtime_error("still busy after 120 s");
    sent.push_back(x.Key(XK_space));
  }
  // The last key's answer, and then each key's: the first drawing into the box after it.
  if (auto drawing = x.WaitForDrawing(id, box, sent.back() + std::chrono::seconds(5))) {
    boxDrawn.push_back(drawing->when);
  }
  for (const auto& key : sent) {
    const auto answer = std::lower_bound(boxDrawn.begin(), boxDrawn.end(), key);
    opening.keys.push_back(answer == boxDrawn.end() ? 5000 : Milliseconds(*answer - key).count());
  }
  opening.busyMs = Milliseconds(busyUntil - opened).count();
  return opening;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PROGRAM FOLDER OPENINGS\n", argv[0]);
    return 2;
  }
  try {
    const int openings = std::max(1, std::atoi(argv[3]));
    bench::XClient x;
    std::vector<double> keys, busy;
    for (int round = 0; round < openings; ++round) {
      bench::BrowserWindow window(x, argv[1]);
      window.KeyAndIdle(XK_Down);  // the folder's line, below the parent's
      const Opening opening = ProbeOpening(x, window);
      keys.insert(keys.end(), opening.keys.begin(), opening.keys.end());
      busy.push_back(opening.busyMs);
      x.Drain();
    }
    const double worst = bench::Worst(keys);
    const bool met = worst <= kTargetMs;
    std::printf(
        "%d openings, busy %.0f ms each (median); %zu keys from the Return on: median %.1f ms, "
        "99th percentile %.1f ms, worst %.1f ms; target at most %.0f ms: %s\n",
        openings, bench::Median(busy), keys.size(), bench::Median(keys),
        bench::Quantile(keys, 0.99), worst, kTargetMs, met ? "met" : "missed");
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "key_bench: %s\n", error.what());
    return 2;
  }
}
