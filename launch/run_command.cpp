#include "launch/run_command.h"

#include <cstdio>

#include "launch/launch_failure.h"
#include "platform/folders/current_directory.h"
#include "platform/quoting/file_name_quoting.h"
#include "platform/start/program_search.h"
#include "platform/start/start_request.h"

namespace kobalnch {

namespace {

// The folder the emulator was last looked for in, as the user knows it.
std::string ShownCurrentDirectory() {
  try {
    return CurrentDirectory();
  } catch (const EInOutError&) {
    return "the current folder";
  }
}

}  // namespace

BatchStarter StartWatched(LaunchReport report) {
  return [report = std::move(report)](const BatchFile& batch) {
    const std::string& bytes = batch.bytes;
    if (bytes.rfind(kEmulatorName, 0) != 0) {
      throw ELaunchError("The batch file's first line does not start with " +
                         std::string(kEmulatorName));
    }
    const std::optional<std::string> emulator = FindProgram(kEmulatorName);
    if (!emulator) throw ELaunchError(EmulatorNotFoundMessage(ShownCurrentDirectory()));
    StartBatchFile({batch.path, bytes, kEmulatorName, *emulator}, ShowState::Maximized,
                   [report](const LaunchEnd& end) {
                     const std::optional<std::string> failure = LaunchFailureMessage(end);
                     if (!failure) return;
                     if (report) {
                       report(ELaunchError(*failure));
                     } else {
                       std::fprintf(stderr, "%s.\n", failure->c_str());
                     }
                   });
  };
}

void RunCommand(TextLines& Lines, const std::string& CommandLine, const BatchStarter& start) {
  if (Lines.Count() == 0) {
    Lines.Add(CommandLine);
  } else {
    Lines.SetLine(0, CommandLine);
  }
  // The second guard, whatever the names' checks may have missed: line 0 as the box now holds
  // it must be the command, byte for byte.
  if (Lines.Count() == 0 || Lines.Line(0) != CommandLine) {
    throw ECommandBoxError("The Command box cannot hold the command line \"" +
                           PrintableFileName(CommandLine) + "\" as one line; nothing was started");
  }
  start(SaveLinesToFile(Lines, kBatchFileName));
}

}  // namespace kobalnch
