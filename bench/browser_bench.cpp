// Times how long the real browser widgets take to fill from a folder, offscreen, and how much
// the process's peak memory grows for it. Run by bench/browser.sh, which compares the times
// with `find` on the same folders.
//
//   browser_bench files <folder> <empty folder> [runs]   the file list, mask "*.pce"
//   browser_bench dirs <folder> <empty folder> [runs]    the directory list
//
// Prints one line: "median_ms=<ms> growth_kib=<KiB> entries=<lines listed>".
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"

using namespace kobalnch;

namespace {

// The process's peak resident memory so far, in KiB.
long PeakMemoryKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

// Runs the event loop until the list's reading has arrived.
template <typename List>
void AwaitReading(List& list) {
  while (list.isReading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
}

// The time of `fill` until its reading has arrived, with everything it leaves for the event
// loop (layout, painting).
template <typename List, typename Fill>
double Milliseconds(List& list, Fill fill) {
  const auto start = std::chrono::steady_clock::now();
  fill();
  AwaitReading(list);
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s files|dirs <folder> <empty folder> [runs]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1], folder = argv[2], empty = argv[3];
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 15;

  std::vector<double> times;
  long before = 0, after = 0;
  int entries = 0;
  if (mode == "files") {
    TFileListBox list;
    list.setItemHeight(16);
    list.resize(187, 163);
    list.setDirectory(empty);
    list.show();  // the first reading, of the empty folder
    AwaitReading(list);
    before = PeakMemoryKib();
    list.setDirectory(folder);
    AwaitReading(list);
    after = PeakMemoryKib();
    for (int run = 0; run < runs; ++run) {
      times.push_back(Milliseconds(list, [&] { list.reread(); }));
    }
    entries = list.count();
  } else if (mode == "dirs") {
    TDirectoryListBox list;
    list.setItemHeight(16);
    list.resize(187, 99);
    list.setDirectory(empty);
    list.show();
    AwaitReading(list);
    before = PeakMemoryKib();
    list.setDirectory(folder);
    AwaitReading(list);
    after = PeakMemoryKib();
    for (int run = 0; run < runs; ++run) {
      list.setDirectory(empty);
      AwaitReading(list);
      times.push_back(Milliseconds(list, [&] { list.setDirectory(folder); }));
    }
    entries = list.count() - list.currentDirectoryRow() - 1;
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
  }
  std::printf("median_ms=%.3f growth_kib=%ld entries=%d\n", Median(times), after - before, entries);
  return 0;
}
