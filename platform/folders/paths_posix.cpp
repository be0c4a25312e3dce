#include "platform/folders/paths.h"

namespace kobalnch {

std::size_t RootLength(const std::string& path) { return path.starts_with('/') ? 1 : 0; }

}  // namespace kobalnch
