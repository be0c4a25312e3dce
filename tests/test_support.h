// Small fixtures shared by the tests: a temporary working directory, file helpers and the stub
// emulator.
#pragma once

#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kobalnch::test {

namespace fs = std::filesystem;

// A fresh temporary directory that is the current directory while the object lives.
class WorkingDirectory {
 public:
  WorkingDirectory() : previous_(fs::current_path()) {
    QVERIFY(dir_.isValid());
    fs::current_path(path());
  }
  ~WorkingDirectory() { fs::current_path(previous_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  fs::path path() const { return fs::path(dir_.path().toStdString()); }

 private:
  fs::path previous_;
  QTemporaryDir dir_;
};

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

// Copies the stub emulator into `directory` under the emulator's name.
inline void InstallStubEmulator(const fs::path& directory) {
  fs::create_directories(directory);
  fs::copy_file(STUB_EMULATOR_PATH, directory / "Ko-Ba!", fs::copy_options::overwrite_existing);
}

}  // namespace kobalnch::test
