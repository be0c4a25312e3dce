// How soon the real program answers real keys while it reads a huge folder and while the
// folder's list arrives, measured from outside as the user feels it: keys pressed through the X
// server (XTest) by this process, each timed from its press to the next drawing into the
// directory list's part of the window (X Damage).
//
//   key_bench PROGRAM FOLDER   (with DISPLAY set; run in FOLDER's parent, which holds no other
//                               sub-directory)
//
// The program starts in FOLDER's parent, with its directory list focused on the parent's line.
// Down selects FOLDER's line; Return opens it; then Up and Down take turns, one key every
// 30 ms (each after the answer to the last), until the program has idled for a while: the
// reading and the arrival of the lists are over. Prints the Return's answer, the keys' median
// and worst answer while the program was busy and after, and how long it was busy; exits 1 when
// a key answered later than 50 ms while it was busy.
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_process.h"
#include "bench/x_client.h"

namespace {

using bench::Clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double kTargetMs = 50;
constexpr auto kKeyInterval = std::chrono::milliseconds(30);
// Busy: more than a tenth of a CPU over the last stretch of this length.
constexpr auto kBusyWindow = std::chrono::milliseconds(300);
constexpr int kKeysAfterBusy = 20;

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Worst(const std::vector<double>& values) {
  return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

// The part of the window that a key redraws, from the drawings after `keysym` at idle.
bench::Area KeyArea(bench::XClient& x, xcb_window_t window, std::uint32_t keysym) {
  const auto sent = x.Key(keysym);
  bench::Area area;
  const auto first = x.WaitForDrawing(window, {}, sent + std::chrono::seconds(5));
  if (!first) throw std::runtime_error("no drawing after a key at idle");
  area.Add(first->area);
  while (auto more = x.WaitForDrawing(window, {}, first->when + std::chrono::milliseconds(150))) {
    area.Add(more->area);
  }
  return area;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROGRAM FOLDER\n", argv[0]);
    return 2;
  }
  try {
    bench::XClient x;
    bench::ChildProcess program({argv[1]});
    const auto paint = x.WaitForFirstPaint(std::chrono::seconds(30));
    if (!paint) throw std::runtime_error("the program painted no window within 30 s");
    const xcb_window_t window = paint->window;
    x.Focus(window);
    program.WaitUntilIdle();
    x.Drain();
    // Down to the folder's line, Up to the parent's and Down again: the area the keys redraw.
    bench::Area keyArea = KeyArea(x, window, XK_Down);
    program.WaitUntilIdle();
    keyArea.Add(KeyArea(x, window, XK_Up));
    program.WaitUntilIdle();
    keyArea.Add(KeyArea(x, window, XK_Down));
    program.WaitUntilIdle();
    x.Drain();

    const auto opened = x.Key(XK_Return);
    const auto answer = x.WaitForDrawing(window, keyArea, opened + std::chrono::seconds(10));
    if (!answer) throw std::runtime_error("no drawing after Return");
    const double returnMs = Milliseconds(answer->when - opened).count();

    std::vector<double> busyKeys, idleKeys;
    std::vector<std::pair<Clock::time_point, double>> cpu{{opened, program.CpuMsInTicks()}};
    Clock::time_point busyUntil = opened;
    bool up = true;
    for (int after = 0; after < kKeysAfterBusy;) {
      x.Drain();  // the rest of the last answer's drawing, which would answer this key at once
      const auto sent = x.Key(up ? XK_Up : XK_Down);
      up = !up;
      const auto drawn = x.WaitForDrawing(window, keyArea, sent + std::chrono::seconds(5));
      const double latency = drawn ? Milliseconds(drawn->when - sent).count() : 5000;
      // Busy while a tenth of a CPU or more went into the last stretch.
      cpu.emplace_back(Clock::now(), program.CpuMsInTicks());
      const auto since = std::find_if(cpu.begin(), cpu.end(), [&](const auto& sample) {
        return cpu.back().first - sample.first <= kBusyWindow;
      });
      const double used = cpu.back().second - since->second;
      const double span = Milliseconds(cpu.back().first - since->first).count();
      const bool busy = span < 0.5 * Milliseconds(kBusyWindow).count() || used > 0.1 * span;
      if (busy) {
        busyKeys.push_back(latency);
        busyUntil = cpu.back().first;
      } else {
        idleKeys.push_back(latency);
        ++after;
      }
      if (Clock::now() - opened > std::chrono::seconds(120)) {
        throw std::runtime_error("the program was still busy after 120 s");
      }
      std::this_thread::sleep_until(sent + kKeyInterval);
    }

    const double worstBusy = Worst(busyKeys);
    std::printf(
        "return_ms=%.1f busy_ms=%.0f keys_busy=%zu key_median_ms=%.1f key_worst_ms=%.1f "
        "keys_after=%zu after_median_ms=%.1f after_worst_ms=%.1f key_area=%dx%d+%d+%d\n",
        returnMs, Milliseconds(busyUntil - opened).count(), busyKeys.size(), Median(busyKeys),
        worstBusy, idleKeys.size(), Median(idleKeys), Worst(idleKeys), keyArea.width,
        keyArea.height, keyArea.x, keyArea.y);
    return worstBusy <= kTargetMs && returnMs <= kTargetMs ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "key_bench: %s\n", error.what());
    return 2;
  }
}
