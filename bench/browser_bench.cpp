// Opening a folder in the real browser widgets (offscreen), against the floor: the same work
// without the widgets, the browser's own listing of the folder (both lists, the sub-directories
// and the files matching "*.pce", each sorted without regard to case) on a thread of its own;
// beside it, the same listing as a plain program makes it (readdir, std::sort by lower-cased
// names). All three in turns, round by round in one process, so that they meet the same
// caches and load. Run by bench/browser.sh.
//
//   browser_bench make <folder> <files>          fills an empty folder with `files` files (a
//                                                quarter "game*.pce", a quarter "Game*.PCE",
//                                                half "other*.txt") and a sub-directory per
//                                                thousand files
//   browser_bench compare <folder> <empty folder> <rounds>
// Prints "floor_ms=<median> plain_ms=<median> open_ms=<median> ratio=<open to floor, of the
// medians> round_ratio=<median of the rounds' ratios> growth_kib=<peak memory growth of the
// first opening> files=<n> dirs=<n>".
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "platform/folders/directory_listing.h"
#include "platform/folders/wildcard_mask.h"
#include "platform/text/ascii_case.h"

using namespace kobalnch;

namespace {

std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// The process's peak resident memory so far, in KiB.
long PeakMemoryKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  throw std::runtime_error("no VmHWM in /proc/self/status");
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void Make(const std::string& folder, long files) {
  char name[64];
  for (long n = 0; n < files; ++n) {
    const char* pattern = n % 4 == 0   ? "game%07ld.pce"
                          : n % 4 == 1 ? "Game%07ld.PCE"
                                       : "other%07ld.txt";
    std::snprintf(name, sizeof name, pattern, n);
    const std::string path = folder + "/" + name;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (file < 0 || ::close(file) != 0) throw SystemError(path);
  }
  for (long n = 0; n < files / 1000; ++n) {
    std::snprintf(name, sizeof name, "folder%05ld", n);
    const std::string path = folder + "/" + name;
    if (::mkdir(path.c_str(), 0755) != 0) throw SystemError(path);
  }
}

bool MatchesPce(std::string_view name) {
  if (name.size() < 4) return false;
  const char* tail = name.data() + name.size() - 4;
  return tail[0] == '.' && AsciiLower(tail[1]) == 'p' && AsciiLower(tail[2]) == 'c' &&
         AsciiLower(tail[3]) == 'e';
}

// The floor: the same listing as the browser's, as a plain program makes it: each list of
// names sorted by a lower-cased copy of each name, then by the name itself.
using SortedNames = std::vector<std::pair<std::string, std::string>>;  // lower-cased, as stored
struct Listing {
  SortedNames files, dirs;
};

void Keep(SortedNames& names, std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(AsciiLower(c));
  names.emplace_back(std::move(lower), std::string(name));
}

Listing PlainListing(const std::string& folder) {
  Listing listing;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) throw SystemError(folder);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name[0] == '.') continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat status {};
      if (::fstatat(dirfd(dir), entry->d_name, &status, 0) != 0) continue;
      type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR) Keep(listing.dirs, name);
    if (type == DT_REG && MatchesPce(name)) Keep(listing.files, name);
  }
  ::closedir(dir);
  std::sort(listing.files.begin(), listing.files.end());
  std::sort(listing.dirs.begin(), listing.dirs.end());
  return listing;
}

// Runs the event loop until both lists' readings have arrived, and what they leave for the
// event loop (layout, painting) is done.
void AwaitReadings(TDirectoryListBox& dirs, TFileListBox& files) {
  while (files.isReading() || dirs.isReading()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents();
}

int Compare(const std::string& folder, const std::string& empty, int rounds) {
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
  AwaitReadings(*dirs, *files);
  auto open = [&](const std::string& where) {
    dirs->setDirectory(where);
    AwaitReadings(*dirs, *files);
  };
  const long before = PeakMemoryKib();
  open(folder);
  const long growth = PeakMemoryKib() - before;
  const Listing listing = PlainListing(folder);

  std::vector<double> floorTimes, plainTimes, openTimes, ratios;
  for (int round = 0; round < rounds; ++round) {
    open(empty);
    // The order turns each round, so that none always finds the caches as another left them.
    double floorTime = 0, plainTime = 0, openTime = 0;
    for (int turn = 0; turn < 3; ++turn) {
      const auto start = std::chrono::steady_clock::now();
      switch ((round + turn) % 3) {
        case 0: {
          // On a thread of its own, as the browser reads.
          std::thread([&] {
            const DirectoryContents contents = ReadDirectory(folder, WildcardMask("*.pce"), true);
          }).join();
          floorTime = Since(start);
          break;
        }
        case 1: {
          const Listing again = PlainListing(folder);
          plainTime = Since(start);
          break;
        }
        default:
          open(folder);
          openTime = Since(start);
          open(empty);
          break;
      }
    }
    floorTimes.push_back(floorTime);
    plainTimes.push_back(plainTime);
    openTimes.push_back(openTime);
    ratios.push_back(openTime / floorTime);
  }
  open(folder);
  if (static_cast<std::size_t>(files->count()) != listing.files.size()) {
    throw std::runtime_error("the file list and the floor hold different numbers of files");
  }
  std::printf(
      "floor_ms=%.1f plain_ms=%.1f open_ms=%.1f ratio=%.3f round_ratio=%.3f growth_kib=%ld "
      "files=%zu dirs=%zu\n",
      Median(floorTimes), Median(plainTimes), Median(openTimes),
      Median(openTimes) / Median(floorTimes), Median(ratios), growth, listing.files.size(),
      listing.dirs.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 4) {
      Make(argv[2], std::atol(argv[3]));
      return 0;
    }
    if (mode == "compare" && argc == 5) return Compare(argv[2], argv[3], std::atoi(argv[4]));
    std::fprintf(stderr, "usage: %s make FOLDER FILES | compare FOLDER EMPTY_FOLDER ROUNDS\n",
                 argv[0]);
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "browser_bench: %s\n", error.what());
    return 2;
  }
}
