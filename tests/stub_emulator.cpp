// Stands in for the emulator in tests. Records its working directory and arguments, each ended
// by NUL, in $KOBA_STUB_DIR/record (written whole, then renamed into place), and appends
// "started" and "ended" to $KOBA_STUB_DIR/log. If $KOBA_STUB_GATE names a file, it waits for
// that file to exist before it ends, so a test controls how long the "emulator" runs. Then it
// writes $KOBA_STUB_ERROR (if set) to its standard error and ends with the exit code
// $KOBA_STUB_EXIT (0 unless set), or by the signal $KOBA_STUB_SIGNAL, as a failing emulator does.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

void AppendToLog(const std::string& directory, const char* text) {
  std::ofstream log(directory + "/log", std::ios::app | std::ios::binary);
  log << text << '\n';
}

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
  AppendToLog(directory, "started");

  if (const char* gate = std::getenv("KOBA_STUB_GATE")) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(gate) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  AppendToLog(directory, "ended");
  if (const char* error = std::getenv("KOBA_STUB_ERROR")) std::fprintf(stderr, "%s\n", error);
  if (const char* signal = std::getenv("KOBA_STUB_SIGNAL")) std::raise(std::atoi(signal));
  const char* exitCode = std::getenv("KOBA_STUB_EXIT");
  return exitCode != nullptr ? std::atoi(exitCode) : 0;
}
