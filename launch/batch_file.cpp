#include "launch/batch_file.h"

#include "platform/batch_file/batch_file_encoding.h"
#include "platform/batch_file/file_replace.h"
#include "platform/errors/error_classes.h"
#include "platform/folders/launch_folder.h"
#include "platform/folders/paths.h"

namespace kobalnch {

std::string BatchFileBytes(const TextLines& lines) {
  std::string bytes;
  for (int i = 0; i < lines.Count(); ++i) {
    bytes += lines.Line(i);
    bytes += "\r\n";
  }
  return BatchFileTextBytes(bytes);
}

BatchFile SaveBatchFile(const LaunchFolder& folder, const std::string& fileName,
                        const std::string& bytes) {
  BatchFile batch{fileName, bytes, folder};
  try {
    WriteFileAnew(folder, fileName, bytes);
  } catch (const EFolderRefusesWriting&) {
    // A game on a medium or in a folder that takes no new files still runs.
    batch.path = WriteFileInPrivateFolder(fileName, bytes);
  }
  return batch;
}

BatchFile SaveLinesToFile(const TextLines& lines, const std::string& fileName) {
  return SaveBatchFile(HoldLaunchFolder(CurrentLaunchFolder()), fileName, BatchFileBytes(lines));
}

}  // namespace kobalnch
