#include "platform/folders/paths.h"

namespace kobalnch {

std::size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() > 2 ? 3 : 2;
  if (path.starts_with("\\\\")) {
    const std::size_t share = path.find('\\', 2);
    const std::size_t end = share == std::string::npos ? share : path.find('\\', share + 1);
    return end == std::string::npos ? path.size() : end + 1;
  }
  return path.starts_with('\\') ? 1 : 0;
}

}  // namespace kobalnch
