#include "launch/run_command.h"

#include "launch/batch_file.h"
#include "platform/start_request.h"

namespace kobalnch {

void StartBatchFileMaximized(const std::string& fileName) {
  StartBatchFile(fileName, ShowState::Maximized);
}

void RunCommand(TextLines& Lines, const std::string& CommandLine, const BatchStarter& start) {
  if (Lines.Count() == 0) {
    Lines.Add(CommandLine);
  } else {
    Lines.SetLine(0, CommandLine);
  }
  SaveLinesToFile(Lines, kBatchFileName);
  start(kBatchFileName);
}

}  // namespace kobalnch
