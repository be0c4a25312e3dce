#include "launch/batch_file.h"

#include <cstdio>
#include <memory>

#include "platform/batch_file_encoding.h"
#include "platform/errors.h"

namespace kobalnch {

std::string BatchFileBytes(const TextLines& lines) {
  std::string bytes;
  for (int i = 0; i < lines.Count(); ++i) {
    bytes += lines.Line(i);
    bytes += "\r\n";
  }
  return BatchFileText(bytes);
}

void SaveLinesToFile(const TextLines& lines, const std::string& fileName) {
  const std::string bytes = BatchFileBytes(lines);
  std::FILE* file = std::fopen(fileName.c_str(), "wb");
  if (file == nullptr) throw EFCreateError(fileName);
  // Unbuffered: a write that fails or falls short shows at once, not later at close.
  std::setvbuf(file, nullptr, _IONBF, 0);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) throw EWriteError();
}

}  // namespace kobalnch
