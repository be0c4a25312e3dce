// Writing a file as a whole new file that takes the old one's place in one step.
#pragma once

#include <string>
#include <utility>

namespace kobalnch {

// A file just written, with a descriptor open on exactly what was written (POSIX; -1 on
// Windows, where the file is named again). The descriptor closes with the object.
class WrittenFile {
 public:
  WrittenFile(std::string name, int descriptor) : name_(std::move(name)), descriptor_(descriptor) {}
  ~WrittenFile();
  WrittenFile(WrittenFile&& other) noexcept;
  WrittenFile& operator=(WrittenFile&&) = delete;
  WrittenFile(const WrittenFile&) = delete;
  WrittenFile& operator=(const WrittenFile&) = delete;

  // The name it was written as, without a directory.
  const std::string& Name() const { return name_; }
  // Open for reading, at the file's first byte.
  int Descriptor() const { return descriptor_; }

 private:
  std::string name_;
  int descriptor_;
};

// Writes `bytes` as a new ordinary file in the current directory and then renames it over
// `fileName`, so that whatever stood there (a link, a FIFO, a device, a file sharing its data
// with another name) is replaced, never written through, and a failed write leaves it as it was.
// Throws EFCreateError (with `fileName`) when the file cannot be created: a directory, or a
// read-only file of that name, a write-protected folder, a read-only medium. Throws EWriteError
// when a write fails or falls short (a full disk); no temporary file is left behind then.
WrittenFile WriteFileAnew(const std::string& fileName, const std::string& bytes);

}  // namespace kobalnch
