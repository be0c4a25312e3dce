// The program's command line: --help, --version, and an optional folder or game image to start
// with, among the options of every Qt program. Read before the application object exists, so
// that --help and --version need no display; the application object reads Qt's options.
#pragma once

#include <optional>
#include <string>

namespace kobalnch {

// What the command line asks for.
struct CommandLineOptions {
  // Set when the program ends at once: the text to print, where, and the exit code.
  std::optional<int> exitCode;
  std::string output;  // for standard output (help, version)
  std::string error;   // for standard error (a bad option or path), one line

  // The path given, as its bytes; empty when none was given.
  std::string path;
};

// The program's name, as its lines on the terminal begin.
inline constexpr const char* kProgramName = "kobalnch";

// Exit code for a command line that cannot be followed (an unknown option, a second path, a path
// that does not exist or is neither a folder nor a game image).
inline constexpr int kUsageExitCode = 2;

// Parses the arguments; Qt's own options are let through. A path is kept as given; it is not
// looked at here.
CommandLineOptions ParseCommandLine(int argc, const char* const argv[]);

// Prints what the options hold for the two streams and gives their exit code.
int EndAsAsked(const CommandLineOptions& options);

// Prints "kobalnch: " and `message` as one line on standard error; gives kUsageExitCode.
int EndWithUsageError(const std::string& message);

}  // namespace kobalnch
