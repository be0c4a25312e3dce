#include "bench/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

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
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;  // a folder left in /tmp is no failure of the measurement
  std::filesystem::remove_all(home_, ignored);
}

double ChildProcess::LiveCpuNs() const {
  double nanoseconds = 0;
  std::error_code gone;  // threads end while they are counted
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double running = 0;
    if (schedstat >> running) nanoseconds += running;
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

double ChildProcess::PeakMiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
  }
  throw std::runtime_error("no peak memory for process " + std::to_string(pid_));
}

double ChildProcess::CpuMsInTicks() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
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

double ChildProcess::EndAndCpuMs() {
  ::kill(pid_, SIGKILL);
  rusage usage{};
  if (::wait4(pid_, nullptr, 0, &usage) < 0) throw SystemError("wait4", errno);
  pid_ = -1;
  const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace bench
