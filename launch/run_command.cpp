#include "launch/run_command.h"

#include "launch/batch_file.h"
#include "platform/errors.h"
#include "platform/file_name_quoting.h"
#include "platform/start_request.h"

namespace kobalnch {

void StartBatchFileMaximized(const WrittenFile& batchFile) {
  StartBatchFile(batchFile, ShowState::Maximized);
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
  const WrittenFile batchFile = SaveLinesToFile(Lines, kBatchFileName);
  start(batchFile);
}

}  // namespace kobalnch
