// Times how long the real browser widgets take to fill from a folder, offscreen, and how much
// the process's peak memory grows for it. Run by bench/browser.sh, which compares the times
// with `find` on the same folders.
//
//   browser_bench files <folder> <empty folder> [runs]   the file list, mask "*.pce"
//   browser_bench dirs <folder> <empty folder> [runs]    the directory list
//   browser_bench open <folder> <empty folder> [runs]    both lists linked, as in the window:
//                                                       opening the folder, one reading for both
//   browser_bench floor <folder> <empty folder> [runs]   the floor: readdir, match "*.pce" and
//                                                       sort in a plain loop
// Prints one line: "median_ms=<ms> growth_kib=<KiB> entries=<lines listed>".
//
//   browser_bench latency <folder> <empty folder>
// The window while a huge folder is read: Return on the folder's line in the directory list,
// then an Up or Down key every 10 ms until 100 ms after the file list is filled. Prints
// "repaint_ms=<Return to the next repaint> listed_ms=<Return to the list filled>
//  key_median_ms=<ms> key_max_ms=<ms> keys=<keys answered while reading> entries=<n>".
#include <dirent.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "platform/ascii_case.h"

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

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The floor: what any program pays to list the folder's "*.pce" files sorted, in a plain loop.
std::vector<std::string> PlainListing(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() < 4 || name[0] == '.' || entry->d_type != DT_REG) continue;
    const std::string_view tail = name.substr(name.size() - 4);
    if (tail[0] == '.' && AsciiLower(tail[1]) == 'p' && AsciiLower(tail[2]) == 'c' &&
        AsciiLower(tail[3]) == 'e') {
      names.emplace_back(name);
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Notes when a watched widget paints and when a key reaches it.
class Watch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      repaintMs = Since(returnPressed);
    }
    if (event->type() == QEvent::KeyPress && reading) {
      keyLatencies.push_back(Since(keySent));
    }
    return QObject::eventFilter(watched, event);
  }
  std::chrono::steady_clock::time_point returnPressed, keySent;
  bool painted = true, reading = false;
  double repaintMs = -1;
  std::vector<double> keyLatencies;
};

int Latency(const std::string& folder, const std::string& empty) {
  QWidget window;
  auto* dirs = new TDirectoryListBox(&window);
  auto* files = new TFileListBox(&window);
  dirs->setGeometry(6, 48, 187, 99);
  files->setGeometry(6, 150, 187, 163);
  dirs->setItemHeight(16);
  files->setItemHeight(16);
  dirs->setFileList(files);
  dirs->setDirectory(empty);
  window.resize(609, 442);
  window.show();
  AwaitReading(*files);
  AwaitReading(*dirs);
  const std::string name = folder.substr(folder.find_last_of('/') + 1);
  dirs->setDirectory(folder.substr(0, folder.find_last_of('/')));
  AwaitReading(*files);
  AwaitReading(*dirs);
  int row = -1;
  for (int line = 0; line < dirs->count(); ++line) {
    if (dirs->lineText(line) == name) row = line;
  }
  if (row < 0) {
    std::fprintf(stderr, "no line %s\n", name.c_str());
    return 2;
  }
  dirs->setCurrentIndex(dirs->model()->index(row, 0));
  QCoreApplication::processEvents();

  Watch watch;
  dirs->viewport()->installEventFilter(&watch);
  files->viewport()->installEventFilter(&watch);
  dirs->installEventFilter(&watch);
  QTimer keys;
  bool up = true;
  QObject::connect(&keys, &QTimer::timeout, [&] {
    watch.keySent = std::chrono::steady_clock::now();
    QCoreApplication::postEvent(
        dirs, new QKeyEvent(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier));
    QCoreApplication::postEvent(
        dirs, new QKeyEvent(QEvent::KeyRelease, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier));
    up = !up;
  });
  watch.painted = false;
  watch.returnPressed = std::chrono::steady_clock::now();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(dirs, &enter);
  watch.reading = true;
  keys.start(10);
  while (files->isReading() || dirs->isReading()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  const double listed = Since(watch.returnPressed);
  // The keys go on a little longer, so that the filling of the lists is measured too.
  const auto after = std::chrono::steady_clock::now();
  while (Since(after) < 100) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  watch.reading = false;
  keys.stop();
  QCoreApplication::processEvents();
  const std::vector<double> latencies = watch.keyLatencies;
  std::printf(
      "repaint_ms=%.1f listed_ms=%.1f key_median_ms=%.1f key_max_ms=%.1f keys=%zu entries=%d\n",
      watch.repaintMs, listed, latencies.empty() ? -1.0 : Median(latencies),
      latencies.empty() ? -1.0 : *std::max_element(latencies.begin(), latencies.end()),
      latencies.size(), files->count());
  return 0;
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
  } else if (mode == "open") {
    QWidget window;
    auto* dirs = new TDirectoryListBox(&window);
    auto* files = new TFileListBox(&window);
    dirs->setGeometry(6, 48, 187, 99);
    files->setGeometry(6, 150, 187, 163);
    dirs->setFileList(files);
    dirs->setDirectory(empty);
    window.show();
    AwaitReading(*files);
    AwaitReading(*dirs);
    auto open = [&](const std::string& where) {
      dirs->setDirectory(where);
      AwaitReading(*files);
      AwaitReading(*dirs);
    };
    before = PeakMemoryKib();
    open(folder);
    after = PeakMemoryKib();
    for (int run = 0; run < runs; ++run) {
      open(empty);
      times.push_back(Milliseconds(*files, [&] { open(folder); }));
    }
    entries = files->count();
  } else if (mode == "floor") {
    before = after = PeakMemoryKib();
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      entries = static_cast<int>(PlainListing(folder).size());
      times.push_back(Since(start));
    }
  } else if (mode == "latency") {
    return Latency(folder, empty);
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
  }
  std::printf("median_ms=%.3f growth_kib=%ld entries=%d\n", Median(times), after - before, entries);
  return 0;
}
