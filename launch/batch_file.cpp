#include "launch/batch_file.h"

#include "platform/batch_file_encoding.h"

namespace kobalnch {

std::string BatchFileBytes(const TextLines& lines) {
  std::string bytes;
  for (int i = 0; i < lines.Count(); ++i) {
    bytes += lines.Line(i);
    bytes += "\r\n";
  }
  return BatchFileText(bytes);
}

WrittenFile SaveLinesToFile(const TextLines& lines, const std::string& fileName) {
  return WriteFileAnew(fileName, BatchFileBytes(lines));
}

}  // namespace kobalnch
