#include "platform/volumes/mount_point.h"

#include <algorithm>

#include "platform/folders/current_directory.h"
#include "platform/folders/paths.h"

namespace kobalnch {

std::string SystemSeparators(const std::string& path) {
  std::string native = path;
  if constexpr (kPathSeparator == '\\') std::replace(native.begin(), native.end(), '/', '\\');
  return native;
}

bool SameMountPoint(const std::string& a, const std::string& b) {
  return SamePath(SystemSeparators(a), SystemSeparators(b));
}

}  // namespace kobalnch
