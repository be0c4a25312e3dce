#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/errors/io_error_table.h"
#include "platform/folders/current_directory.h"

namespace kobalnch {

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    if (errno != ERANGE) throw InOutError(errno, IoTarget::Directory);
    buffer.resize(buffer.size() * 2);
  }
}

void ChangeDirectory(const std::string& directory) {
  if (chdir(directory.c_str()) != 0) throw InOutError(errno, IoTarget::Directory);
}

bool FileSystemIgnoresCase() { return false; }

bool SamePath(const std::string& a, const std::string& b) { return a == b; }

std::string ShownCase(const std::string& text) { return text; }

}  // namespace kobalnch
