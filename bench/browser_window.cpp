#include "bench/browser_window.h"

#include <stdexcept>

namespace bench {

namespace {

constexpr int kClientHeight = 421;  // the main window's client area is 609 x 421
constexpr auto kStep = std::chrono::milliseconds(50);
constexpr int kQuietSteps = 4;         // idle: this many steps in a row
constexpr double kQuietCpuNs = 100e3;  // under 0.1 ms of CPU in a step, and no drawing

}  // namespace

BrowserWindow::BrowserWindow(XClient& x, const std::string& program,
                             std::chrono::milliseconds longest)
    : x_(x), program_({program}) {
  const auto paint = x_.WaitForFirstPaint(longest);
  if (!paint) throw std::runtime_error("the program painted no window in time");
  window_ = paint->window;
  x_.Focus(window_);
  menuHeight_ = x_.Geometry(window_).height - kClientHeight;
  LastDrawingUntilIdle({}, longest);
}

Area BrowserWindow::InWindow(const Area& client) const {
  return Area{client.x, client.y + menuHeight_, client.width, client.height};
}

std::optional<Clock::time_point> BrowserWindow::LastDrawingUntilIdle(
    const Area& client, std::chrono::milliseconds longest) {
  const Area area = client.Empty() ? client : InWindow(client);
  const auto giveUp = Clock::now() + longest;
  std::optional<Clock::time_point> last;
  double cpu = program_.LiveCpuNs();
  for (int quiet = 0; quiet < kQuietSteps;) {
    if (Clock::now() > giveUp) throw std::runtime_error("the program did not idle in time");
    const auto stepEnd = Clock::now() + kStep;
    bool drawn = false;
    while (auto drawing = x_.WaitForDrawing(window_, area, stepEnd)) {
      last = drawing->when;
      drawn = true;
    }
    const double now = program_.LiveCpuNs();
    quiet = !drawn && now - cpu < kQuietCpuNs ? quiet + 1 : 0;
    cpu = now;
  }
  return last;
}

void BrowserWindow::KeyAndIdle(std::uint32_t keysym) {
  x_.Key(keysym);
  LastDrawingUntilIdle({}, std::chrono::seconds(60));
}

}  // namespace bench
