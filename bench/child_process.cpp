#include "bench/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_set>

extern char** environ;

namespace bench {

namespace {

std::runtime_error SystemError(const std::string& what, int error) {
  return std::runtime_error(what + ": " + std::strerror(error));
}

// This process's environment with HOME in `home`, and no XDG folder that would lead elsewhere.
std::vector<std::string> EnvironmentWithHome(const std::string& home) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    if (variable.starts_with("HOME=") || variable.starts_with("XDG_CONFIG_HOME=") ||
        variable.starts_with("XDG_CACHE_HOME=") || variable.starts_with("XDG_DATA_HOME=")) {
      continue;
    }
    environment.push_back(variable);
  }
  environment.push_back("HOME=" + home);
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& string : strings) pointers.push_back(string.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  std::string home = (std::filesystem::temp_directory_path() / "bench-home-XXXXXX").string();
  if (::mkdtemp(home.data()) == nullptr) throw SystemError("mkdtemp", errno);
  home_ = home;
  std::vector<std::string> arguments = argv, environment = EnvironmentWithHome(home_);
  std::vector<char*> argumentPointers = Pointers(arguments);
  std::vector<char*> environmentPointers = Pointers(environment);
  const int error = posix_spawn(&pid_, argumentPointers[0], nullptr, nullptr,
                                argumentPointers.data(), environmentPointers.data());
  if (error != 0) {
    std::filesystem::remove_all(home_);
    throw SystemError(argv[0], error);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    EndProgramChild();
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;  // a folder left in /tmp is no failure of the measurement
  std::filesystem::remove_all(home_, ignored);
}

pid_t ChildProcess::ProgramPid() const {
  std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                         "/children");
  pid_t child = 0, another = 0;
  if (children >> child && !(children >> another)) return child;
  return pid_;
}

double ChildProcess::LiveCpuNs() const {
  double nanoseconds = 0;
  std::vector<pid_t> processes{pid_};
  if (const pid_t program = ProgramPid(); program != pid_) processes.push_back(program);
  for (const pid_t process : processes) {
    std::error_code gone;  // threads end while they are counted
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
      std::ifstream schedstat(task.path() / "schedstat");
      double running = 0;
      if (schedstat >> running) nanoseconds += running;
    }
  }
  return nanoseconds;
}

void ChildProcess::WaitUntilIdle(std::chrono::milliseconds longest) const {
  double last = LiveCpuNs();
  int quiet = 0;
  for (long step = 0; step < longest.count() / 50 && quiet < 4; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double now = LiveCpuNs();
    quiet = now - last < 50e3 ? quiet + 1 : 0;  // under 0.05 ms in 50 ms
    last = now;
  }
}

namespace {

// The sum of the fields named in /proc/PID/FILE, in KiB.
double KiBOf(pid_t process, const char* file, std::initializer_list<std::string_view> fields) {
  std::ifstream lines("/proc/" + std::to_string(process) + "/" + file);
  double kib = 0;
  bool found = false;
  for (std::string line; std::getline(lines, line);) {
    for (const std::string_view field : fields) {
      if (line.starts_with(field)) {
        kib += std::stod(line.substr(field.size()));
        found = true;
      }
    }
  }
  if (!found) throw std::runtime_error("no memory figure for process " + std::to_string(process));
  return kib;
}

// The physical pages that `process` has resident now (its page map; needs root, as the
// benchmarks run), added to `pages`.
void AddResidentPages(pid_t process, std::unordered_set<std::uint64_t>& pages) {
  const std::string proc = "/proc/" + std::to_string(process);
  std::ifstream maps(proc + "/maps");
  const int pagemap = ::open((proc + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
  if (pagemap < 0) throw SystemError(proc + "/pagemap", errno);
  const auto pageSize = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  std::vector<std::uint64_t> entries;
  for (std::string line; std::getline(maps, line);) {
    std::uint64_t start = 0, end = 0;
    if (std::sscanf(line.c_str(), "%" SCNx64 "-%" SCNx64, &start, &end) != 2) continue;
    entries.resize((end - start) / pageSize);
    const ssize_t got = ::pread(pagemap, entries.data(), entries.size() * sizeof entries[0],
                                static_cast<off_t>(start / pageSize * sizeof entries[0]));
    for (ssize_t index = 0; index < got / static_cast<ssize_t>(sizeof entries[0]); ++index) {
      const std::uint64_t entry = entries[static_cast<std::size_t>(index)];
      const std::uint64_t frame = entry & ((std::uint64_t{1} << 55) - 1);
      if ((entry >> 63) != 0 && frame != 0) pages.insert(frame);
    }
  }
  ::close(pagemap);
  if (pages.empty()) throw std::runtime_error("no resident pages seen in " + proc);
}

}  // namespace

double ChildProcess::PeakMiB() const {
  const pid_t program = ProgramPid();
  const double peakKiB = KiBOf(program, "status", {"VmHWM:"});
  if (program == pid_) return peakKiB / 1024;
  // Both processes: every page resident in either, once, and what the program held at its
  // peak beyond what it holds now.
  std::unordered_set<std::uint64_t> pages;
  AddResidentPages(pid_, pages);
  AddResidentPages(program, pages);
  const double nowKiB = KiBOf(program, "status", {"VmRSS:"});
  const double pageKiB = static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024;
  return (static_cast<double>(pages.size()) * pageKiB + std::max(0.0, peakKiB - nowKiB)) / 1024;
}

double ChildProcess::CpuMsInTicks() const {
  std::ifstream stat("/proc/" + std::to_string(ProgramPid()) + "/stat");
  std::string line;
  if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
    throw std::runtime_error("process " + std::to_string(pid_) + " has ended");
  }
  // The fields after the command's name, which ends with the last ')': utime and stime are the
  // 12th and 13th of them.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int index = 1; index <= 13 && fields >> field; ++index) {
    if (index >= 12) ticks += std::stod(field);
  }
  return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void ChildProcess::EndProgramChild() const {
  const pid_t program = ProgramPid();
  if (program != pid_) {
    ::kill(program, SIGKILL);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::filesystem::exists("/proc/" + std::to_string(program)) &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

double ChildProcess::EndAndCpuMs() {
  EndProgramChild();
  ::kill(pid_, SIGKILL);
  rusage usage{};
  if (::wait4(pid_, nullptr, 0, &usage) < 0) throw SystemError("wait4", errno);
  pid_ = -1;
  const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace bench
