#include "launch/run_command.h"

#include <cstdio>

#include "launch/launch_failure.h"
#include "platform/folders/launch_folder.h"
#include "platform/start/program_search.h"
#include "platform/start/start_request.h"
#include "platform/text/shown_text.h"

namespace kobalnch {

BatchStarter StartWatched(LaunchReport report) {
  return [report = std::move(report)](const BatchFile& batch) {
    const std::string& bytes = batch.bytes;
    if (bytes.rfind(kEmulatorName, 0) != 0) {
      throw ELaunchError("The batch file's first line does not start with " +
                         std::string(kEmulatorName));
    }
    const std::optional<std::string> emulator = FindProgram(kEmulatorName, batch.folder);
    if (!emulator) throw ELaunchError(EmulatorNotFoundMessage(batch.folder.path));
    StartBatchFile({batch.path, bytes, kEmulatorName, *emulator, batch.folder},
                   ShowState::Maximized, [report](const LaunchEnd& end) {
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

std::string PutCommand(TextLines& Lines, const std::string& CommandLine) {
  if (Lines.Count() == 0) {
    Lines.Add(CommandLine);
  } else {
    Lines.SetLine(0, CommandLine);
  }
  // The second guard, whatever the names' checks may have missed: line 0 as the box now holds
  // it must be the command, byte for byte.
  if (Lines.Count() == 0 || Lines.Line(0) != CommandLine) {
    throw ECommandBoxError("The Command box cannot hold the command line \"" +
                           ShownText(CommandLine) + "\" as one line; nothing was started");
  }
  return BatchFileBytes(Lines);
}

void LaunchBatch(const LaunchFolder& folder, const std::string& bytes, const BatchStarter& start) {
  start(SaveBatchFile(HoldLaunchFolder(folder), kBatchFileName, bytes));
}

void RunCommand(TextLines& Lines, const std::string& CommandLine, const BatchStarter& start) {
  const std::string bytes = PutCommand(Lines, CommandLine);
  LaunchBatch(CurrentLaunchFolder(), bytes, start);
}

}  // namespace kobalnch
