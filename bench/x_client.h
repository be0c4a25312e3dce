// What the benchmarks ask of the X server, from outside the program they measure: every
// top-level window watched for drawing (the Damage extension) from its creation on, and real
// input (the XTest extension) that reaches the program as a user's keyboard and mouse do.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace bench {

using Clock = std::chrono::steady_clock;

struct Area {
  int x = 0, y = 0, width = 0, height = 0;  // empty: anywhere
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Meets(const Area& other) const;
  void Add(const Area& other);  // grows to cover `other` too
};

class XClient {
 public:
  // The server of DISPLAY; throws std::runtime_error when it cannot be reached or lacks an
  // extension.
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  // Waits (up to `timeout`) for the first drawing into a top-level window mapped while it waits (a
  // program just started, never the one before it); returns the window and when the drawing
  // was reported, or nullopt.
  struct Paint {
    xcb_window_t window;
    Clock::time_point when;
    Area area;
  };
  std::optional<Paint> WaitForFirstPaint(Clock::duration timeout);
  // Waits until `deadline` for a drawing into `window` that meets `area` (anywhere when empty).
  std::optional<Paint> WaitForDrawing(xcb_window_t window, const Area& area,
                                      Clock::time_point deadline);
  // Drops the events that have come so far (late drawings, unmaps).
  void Drain();

  // The window's size, and its place on the screen.
  Area Geometry(xcb_window_t window);
  void Focus(xcb_window_t window);

  // A key pressed and released; returns when the press was sent.
  Clock::time_point Key(std::uint32_t keysym);
  // The pointer moved to (x, y) of `window`, then a left click, as a hand makes it: the release
  // once the press has been drawn there (at most 0.1 s later); returns when the release (which
  // clicks a button) was sent.
  Clock::time_point Click(xcb_window_t window, int x, int y);

 private:
  xcb_generic_event_t* NextEvent(Clock::time_point deadline);
  // Notes the creations and maps of windows; returns the drawing an event reports, if any.
  std::optional<Paint> Take(const xcb_generic_event_t& event);
  std::uint8_t KeyCode(std::uint32_t keysym);
  void Fake(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0);

  xcb_connection_t* x_;
  xcb_window_t root_;
  std::uint8_t damageEvent_;
  std::set<xcb_window_t> mapped_;
};

}  // namespace bench
