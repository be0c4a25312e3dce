// Small fixtures shared by the tests: a temporary working directory, file helpers and the stub
// emulator.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kobalnch::test {

namespace fs = std::filesystem;

// A fresh temporary directory that is the current directory while the object lives.
// (std::filesystem, not QTemporaryDir: names that are not valid UTF-8 must be removable too.)
class WorkingDirectory {
 public:
  WorkingDirectory() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "kobalnch-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::current_path(path_);
  }
  ~WorkingDirectory() {
    fs::current_path(previous_);
    std::error_code ignored;  // a test that made a folder unreadable may leave it behind
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  fs::path path() const { return path_; }

 private:
  fs::path previous_;
  fs::path path_;
};

// The descriptors this process holds open now (Linux: /proc).
inline int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The names in `directory`, sorted.
inline std::vector<std::string> FileNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// While the object lives, no file of this process may grow beyond `bytes`: a write past the
// limit fails (with SIGXFSZ ignored) as on a full disk, for root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    armed_ = ::sigaction(SIGXFSZ, &ignore, &previousAction_) == 0 &&
             ::getrlimit(RLIMIT_FSIZE, &previousLimit_) == 0;
    rlimit small = previousLimit_;
    small.rlim_cur = bytes;
    armed_ = armed_ && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Whether the limit is in force.
  bool armed() const { return armed_; }

 private:
  struct sigaction previousAction_ {};
  rlimit previousLimit_{};
  bool armed_ = false;
};

// Waits until `done` holds, at most `limit`; returns whether it did.
template <typename Condition>
bool WaitFor(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Waits, through the event loop, until the reading under way in a list of the file browser
// (one with isReading() and a readingFinished signal) has finished; returns whether it did.
template <typename List>
[[nodiscard]] bool WaitForReading(List& list) {
  if (!list.isReading()) return true;
  QSignalSpy finished(&list, &List::readingFinished);
  return finished.wait(30000) || !list.isReading();
}

// Splits a NUL-terminated record into its fields.
inline std::vector<std::string> SplitRecord(const std::string& record) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : record) {
    if (c == '\0') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  return fields;
}

#ifdef STUB_EMULATOR_PATH
// Copies the stub emulator into `directory` under the emulator's name.
inline void InstallStubEmulator(const fs::path& directory) {
  fs::create_directories(directory);
  fs::copy_file(STUB_EMULATOR_PATH, directory / "Ko-Ba!", fs::copy_options::overwrite_existing);
}
#endif

}  // namespace kobalnch::test
