// The browser's own code, offscreen, for the informative column beside the benchmarks that
// measure the real program from outside: opening a folder in the real browser widgets against
// the browser's own listing of it (both lists, the sub-directories and the files matching
// "*.pce", each sorted without regard to case) on a thread of its own, in turns, round by round
// in one process, and the peak memory an opening adds. It also makes the benchmarks' folders.
// Run by bench/browser.sh.
//
//   browser_bench make <folder> <files> <names>  fills an empty folder with `files` files and a
//                                                sub-directory per thousand files; names:
//       counting   "game0000000.pce", "Game0000001.PCE", "other0000002.txt", ... (a quarter
//                  each "game*.pce" and "Game*.PCE", half "other*.txt"), in counting order
//       scrambled  names as people give them, 6 to 28 characters of mixed case, digits, spaces,
//                  '-' and '_', in no order; half end in ".pce" (".pce", ".PCE" or ".Pce"), the
//                  rest in ".txt", ".iso", ".sav" or ".png"; the sub-directories alike
//       games      as scrambled, but every file a "*.pce"
//   browser_bench compare <folder> <empty folder> <rounds>
// Prints "own_listing_ms=<median> widgets_ms=<median> ratio=<widgets to own listing, of the
// medians> round_ratio=<median of the rounds' ratios> growth_kib=<peak memory growth of the
// first opening> files=<n> dirs=<n>".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "platform/folders/directory_listing.h"
#include "platform/folders/wildcard_mask.h"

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

void CreateFile(const std::string& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (file < 0 || ::close(file) != 0) throw SystemError(path);
}

void MakeCounting(const std::string& folder, long files) {
  char name[64];
  for (long n = 0; n < files; ++n) {
    const char* pattern = n % 4 == 0   ? "game%07ld.pce"
                          : n % 4 == 1 ? "Game%07ld.PCE"
                                       : "other%07ld.txt";
    std::snprintf(name, sizeof name, pattern, n);
    CreateFile(folder + "/" + name);
  }
  for (long n = 0; n < files / 1000; ++n) {
    std::snprintf(name, sizeof name, "folder%05ld", n);
    const std::string path = folder + "/" + name;
    if (::mkdir(path.c_str(), 0755) != 0) throw SystemError(path);
  }
}

// A name as people give them: a stem of 6 to 28 characters, mostly letters of mixed case, some
// digits, spaces, '-' and '_' (never first or last), from a fixed seed, so every run makes the
// same folder.
class ScrambledNames {
 public:
  std::string Stem() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr char kOthers[] = "0123456789 -_";
    const int length = 6 + static_cast<int>(Next() % 23);
    std::string stem;
    for (int i = 0; i < length; ++i) {
      const std::uint64_t draw = Next();
      const bool inner = i > 0 && i + 1 < length;
      stem += inner && draw % 5 == 0 ? kOthers[(draw >> 8) % (sizeof kOthers - 1)]
                                     : kLetters[(draw >> 8) % (sizeof kLetters - 1)];
    }
    return stem;
  }
  std::uint64_t Next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_ = 29;
};

void MakeScrambled(const std::string& folder, long files, bool allGames) {
  static constexpr const char* kGame[] = {".pce", ".PCE", ".Pce"};
  static constexpr const char* kOther[] = {".txt", ".iso", ".sav", ".png"};
  ScrambledNames names;
  for (long n = 0; n < files; ++n) {
    for (;;) {  // a name drawn twice is drawn again
      const std::uint64_t draw = names.Next();
      const std::string extension =
          allGames || draw % 2 == 0 ? kGame[(draw >> 4) % 3] : kOther[(draw >> 4) % 4];
      const std::string path = folder + "/" + names.Stem() + extension;
      const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (file < 0 && errno == EEXIST) continue;
      if (file < 0 || ::close(file) != 0) throw SystemError(path);
      break;
    }
  }
  for (long n = 0; n < files / 1000;) {
    const std::string path = folder + "/" + names.Stem();
    if (::mkdir(path.c_str(), 0755) == 0) {
      ++n;
    } else if (errno != EEXIST) {
      throw SystemError(path);
    }
  }
}

void Make(const std::string& folder, long files, const std::string& kind) {
  if (kind == "counting") {
    MakeCounting(folder, files);
  } else if (kind == "scrambled" || kind == "games") {
    MakeScrambled(folder, files, kind == "games");
  } else {
    throw std::runtime_error("no such kind of names: " + kind);
  }
}

// Runs the event loop until both lists' readings have arrived, and what they leave for the
// event loop (layout, painting) is done.
void AwaitReadings(TDirectoryListBox& dirs, TFileListBox& files) {
  while (files.isReading() || dirs.isReading()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents();
}

DirectoryContents OwnListing(const std::string& folder) {
  DirectoryContents contents;
  std::thread([&] { contents = ReadDirectory(folder, WildcardMask("*.pce"), true); }).join();
  return contents;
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
  const DirectoryContents listing = OwnListing(folder);

  std::vector<double> listingTimes, openTimes, ratios;
  for (int round = 0; round < rounds; ++round) {
    open(empty);
    // The order turns each round, so that neither always finds the caches as the other left
    // them.
    double listingTime = 0, openTime = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const auto start = std::chrono::steady_clock::now();
      if ((round + turn) % 2 == 0) {
        OwnListing(folder);
        listingTime = Since(start);
      } else {
        open(folder);
        openTime = Since(start);
        open(empty);
      }
    }
    listingTimes.push_back(listingTime);
    openTimes.push_back(openTime);
    ratios.push_back(openTime / listingTime);
  }
  open(folder);
  if (static_cast<std::size_t>(files->count()) != listing.matchingFiles.Size()) {
    throw std::runtime_error("the file list and the listing hold different numbers of files");
  }
  std::printf(
      "own_listing_ms=%.1f widgets_ms=%.1f ratio=%.3f round_ratio=%.3f growth_kib=%ld files=%zu "
      "dirs=%zu\n",
      Median(listingTimes), Median(openTimes), Median(openTimes) / Median(listingTimes),
      Median(ratios), growth, listing.matchingFiles.Size(), listing.subDirectories.Size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 5) {
      Make(argv[2], std::atol(argv[3]), argv[4]);
      return 0;
    }
    if (mode == "compare" && argc == 5) return Compare(argv[2], argv[3], std::atoi(argv[4]));
    std::fprintf(stderr,
                 "usage: %s make FOLDER FILES counting|scrambled|games | compare FOLDER "
                 "EMPTY_FOLDER ROUNDS\n",
                 argv[0]);
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "browser_bench: %s\n", error.what());
    return 2;
  }
}
