// How this platform writes paths.
#pragma once

#include <string>

namespace kobalnch {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// `directory` and `entry` joined by one separator, none added when the directory already ends
// in one (a root).
inline std::string JoinPath(const std::string& directory, const std::string& entry) {
  if (!directory.empty() && directory.back() == kPathSeparator) return directory + entry;
  return directory + kPathSeparator + entry;
}

// The name part of a path: the text after its last separator. On Windows a drive's ":" and
// "/" end the directory part too; elsewhere both are ordinary characters of a file name.
inline std::string FileNamePart(const std::string& path) {
#ifdef _WIN32
  const auto cut = path.find_last_of("\\/:");
#else
  const auto cut = path.find_last_of('/');
#endif
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace kobalnch
