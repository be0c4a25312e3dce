// The real program's main window as the browser benchmarks drive it from outside: started in a
// folder, watched for drawing, and walked with real keys. Places are those the form definition
// gives, in the client area below the menu bar.
#pragma once

#include <optional>
#include <string>

#include "bench/child_process.h"
#include "bench/x_client.h"

namespace bench {

// Where the form definition places what the benchmarks look at or click.
inline constexpr Area kBrowserPanel{4, 4, 197, 319};
inline constexpr Area kDirectoryList{10, 52, 187, 99};
inline constexpr Area kFileList{10, 154, 187, 163};
inline constexpr Area kSoundCheck{416, 22, 137, 17};

class BrowserWindow {
 public:
  // Starts `program` in the current directory and waits (up to `longest`) until its window has
  // painted and the program has idled.
  BrowserWindow(XClient& x, const std::string& program,
                std::chrono::milliseconds longest = std::chrono::seconds(30));

  xcb_window_t Window() const { return window_; }
  ChildProcess& Program() { return program_; }
  // A place of the client area in the window's own coordinates.
  Area InWindow(const Area& client) const;

  // Waits until the program has idled for a while (its CPU and its drawings into `area`);
  // returns the time of the last drawing into `area` since the call, if any. Throws when the
  // program is still busy after `longest`.
  std::optional<Clock::time_point> LastDrawingUntilIdle(const Area& client,
                                                        std::chrono::milliseconds longest);
  // A key, then the program idle again.
  void KeyAndIdle(std::uint32_t keysym);

 private:
  XClient& x_;
  ChildProcess program_;
  xcb_window_t window_ = 0;
  int menuHeight_ = 0;
};

}  // namespace bench
