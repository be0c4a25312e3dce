#include "launch/command_line.h"

#include "platform/errors/error_classes.h"
#include "platform/quoting/file_name_quoting.h"

namespace kobalnch {

namespace {

const char* ProgramPrefix(TCdEmulation mode) {
  switch (mode) {
    case ceIso:
      return "Ko-Ba! -c2 ";
    case ceCd:
      return "Ko-Ba! -c1 ";
    case ceNone:
      break;
  }
  return "Ko-Ba! ";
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
