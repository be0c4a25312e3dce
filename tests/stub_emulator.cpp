// Stands in for the emulator in tests. Records its working directory and arguments, each ended
// by NUL, in $KOBA_STUB_DIR/record (written whole, then renamed into place), and appends
// "started" and "ended" to $KOBA_STUB_DIR/log. If $KOBA_STUB_GATE names a file, it waits for
// that file to exist before it ends, so a test controls how long the "emulator" runs. Then it
// writes $KOBA_STUB_ERROR (if set) to its standard error and ends with the exit code
// $KOBA_STUB_EXIT (0 unless set), or by the signal $KOBA_STUB_SIGNAL, as a failing emulator does.
// It also records how it was started in $KOBA_STUB_DIR/process: its session, its blocked and
// ignored signals (as /proc/self/status gives them) and its open descriptors. With
// $KOBA_STUB_CHATTER set it writes a line to its standard error every 100 ms while it waits at
// its gate and five more after, as a game does; with $KOBA_STUB_DAEMON naming a file it leaves
// a child behind that holds its standard error until that file exists. Its environment goes to
// $KOBA_STUB_DIR/environment, sorted, each entry ended by NUL.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

void AppendToLog(const std::string& directory, const char* text) {
  std::ofstream log(directory + "/log", std::ios::app | std::ios::binary);
  log << text << '\n';
}

bool Exists(const char* file) { return std::filesystem::exists(file); }

// Waits at most a minute for `file` to exist, doing `meanwhile` every `step`.
template <typename Meanwhile>
void WaitForFile(const char* file, std::chrono::milliseconds step, Meanwhile meanwhile) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Exists(file) && std::chrono::steady_clock::now() < deadline) {
    meanwhile();
    std::this_thread::sleep_for(step);
  }
}

// The session, the signal masks and the open descriptors, one per line.
void RecordProcess(const std::string& directory) {
  std::string record = "session " + std::to_string(::getsid(0)) + "\n";
  {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0) record += line + "\n";
    }
  }
  record += "descriptors";
  if (DIR* listing = ::opendir("/proc/self/fd")) {
    std::vector<int> open;
    while (const dirent* entry = ::readdir(listing)) {
      if (entry->d_name[0] == '.') continue;
      const int descriptor = std::atoi(entry->d_name);
      if (descriptor != ::dirfd(listing)) open.push_back(descriptor);
    }
    ::closedir(listing);
    std::sort(open.begin(), open.end());
    for (const int descriptor : open) record += " " + std::to_string(descriptor);
  }
  std::ofstream(directory + "/process", std::ios::binary | std::ios::trunc) << record << "\n";
}

void RecordEnvironment(const std::string& directory) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  std::sort(entries.begin(), entries.end());
  std::ofstream out(directory + "/environment", std::ios::binary | std::ios::trunc);
  for (const std::string& entry : entries) out << entry << '\0';
}

int g_frame = 0;

void WriteFrame() { std::fprintf(stderr, "frame %d\n", ++g_frame); }

}  // namespace

int main(int argc, char** argv) {
  const char* stubDir = std::getenv("KOBA_STUB_DIR");
  const std::string directory = stubDir != nullptr ? stubDir : ".";

  std::string record = std::filesystem::current_path().string();
  record += '\0';
  for (int i = 1; i < argc; ++i) {
    record += argv[i];
    record += '\0';
  }
  const std::string recordPath = directory + "/record";
  const std::string partPath = recordPath + ".part." + std::to_string(::getpid());
  {
    std::ofstream out(partPath, std::ios::binary | std::ios::trunc);
    out << record;
  }
  std::filesystem::rename(partPath, recordPath);
  RecordProcess(directory);
  RecordEnvironment(directory);
  AppendToLog(directory, "started");
  if (const char* daemonGate = std::getenv("KOBA_STUB_DAEMON"); daemonGate != nullptr) {
    if (::fork() == 0) {
      WaitForFile(daemonGate, std::chrono::milliseconds(10), [] {});
      ::_exit(0);
    }
  }

  const bool chatter = std::getenv("KOBA_STUB_CHATTER") != nullptr;
  if (const char* gate = std::getenv("KOBA_STUB_GATE")) {
    const auto step = std::chrono::milliseconds(chatter ? 100 : 10);
    WaitForFile(gate, step, [&] {
      if (chatter) WriteFrame();
    });
  }
  for (int frame = 0; chatter && frame < 5; ++frame) {
    WriteFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  AppendToLog(directory, "ended");
  if (const char* error = std::getenv("KOBA_STUB_ERROR")) std::fprintf(stderr, "%s\n", error);
  if (const char* signal = std::getenv("KOBA_STUB_SIGNAL")) {
    std::signal(std::atoi(signal), SIG_DFL);  // a sanitizer's own handler would catch a crash
    std::raise(std::atoi(signal));
  }
  const char* exitCode = std::getenv("KOBA_STUB_EXIT");
  return exitCode != nullptr ? std::atoi(exitCode) : 0;
}
