#include "launch/batch_file.h"

namespace kobalnch {

std::string BatchFileBytes(const TextLines& lines) {
  std::string bytes;
  for (int i = 0; i < lines.Count(); ++i) {
    bytes += lines.Line(i);
    bytes += "\r\n";
  }
  return bytes;
}

WrittenFile SaveLinesToFile(const TextLines& lines, const std::string& fileName) {
  return ReplaceFile(fileName, BatchFileBytes(lines));
}

}  // namespace kobalnch
