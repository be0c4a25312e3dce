#include "launch/batch_file.h"

#include "platform/batch_file/batch_file_encoding.h"
#include "platform/batch_file/file_replace.h"
#include "platform/errors/error_classes.h"
#include "platform/folders/paths.h"

namespace kobalnch {

std::string BatchFileBytes(const TextLines& lines) {
  std::string bytes;
  for (int i = 0; i < lines.Count(); ++i) {
    bytes += lines.Line(i);
    bytes += "\r\n";
  }
  return BatchFileText(bytes);
}

BatchFile SaveLinesToFile(const TextLines& lines, const std::string& fileName) {
  BatchFile batch{fileName, BatchFileBytes(lines)};
  try {
    WriteFileAnew(batch.path, batch.bytes);
  } catch (const EFolderRefusesWriting&) {
    // A game on a medium or in a folder that takes no new files still runs.
    batch.path = JoinPath(PrivateBatchFolder(fileName), fileName);
    WriteFileAnew(batch.path, batch.bytes);
  }
  return batch;
}

}  // namespace kobalnch
