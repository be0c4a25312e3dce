#include "launch/command_line.h"

#include "platform/errors/error_classes.h"
#include "platform/quoting/file_name_quoting.h"

namespace kobalnch {

namespace {

// The emulator's name and its CD option: "-c2" reads an ISO image, "-c1" the CD drive.
std::string ProgramPrefix(TCdEmulation mode) {
  const std::string program(kEmulatorName);
  switch (mode) {
    case ceIso:
      return program + " -c2 ";
    case ceCd:
      return program + " -c1 ";
    case ceNone:
      break;
  }
  return program + " ";
}

}  // namespace

std::string BuildCommandLine(const TLaunchOptions& Options) {
  if (Options.VideoMode < 0 || Options.VideoMode > 4) {
    throw Exception("Invalid video mode " + std::to_string(Options.VideoMode));
  }
  std::string line = ProgramPrefix(Options.CdEmulation);
  line += "-v " + std::to_string(Options.VideoMode) + ' ';
  line += Options.Sound ? "-s -1 " : "-s 0 ";
  line += Options.Eagle ? "-e 1 " : "-e 0 ";
  line += Options.Breakpoint ? "-d 1 " : "-d 0 ";
  if (!Options.FileName.empty()) line += QuoteFileName(Options.FileName);
  return line;
}

}  // namespace kobalnch
