// Stands in for the front end where a test must start it oddly or end it while its game runs:
// puts the process right as the program does at its start, runs the Command box's lines given
// as its arguments (the first one the command) in the current directory through the real start
// request, tells a failure on its standard error as the program does once its window has
// closed, and waits for the launch to end. With $KOBA_HARNESS_OPENS naming a file it opens that
// file right after its start, as the toolkit opens descriptors of its own.
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "launch/run_command.h"
#include "launch/text_lines.h"
#include "platform/start/process_start.h"
#include "platform/start/start_request.h"

int main(int argc, char** argv) {
  kobalnch::PrepareProcessForLaunches();
  if (const char* opens = std::getenv("KOBA_HARNESS_OPENS")) {
    if (::open(opens, O_RDWR | O_CREAT | O_APPEND, 0600) < 0) return 2;
  }
  if (argc < 2) return 2;
  kobalnch::StringLines lines;
  for (int line = 1; line < argc; ++line) lines.Add(argv[line]);
  try {
    kobalnch::RunCommand(lines, argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s.\n", error.what());
    return 1;
  }
  kobalnch::WaitForRunningLaunches();
  return 0;
}
