// How this platform writes paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kobalnch {

// The separator of a path's parts, and the characters after which its name part starts: on
// Windows a drive's ":" and "/" end the directory part too; elsewhere both are ordinary
// characters of a file name. (Two constants, kept here rather than in a file per system, so that
// code may test them at compile time.)
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr std::string_view kNamePartStartsAfter = "\\/:";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kNamePartStartsAfter = "/";
#endif

// `directory` and `entry` joined by one separator, none added when the directory already ends
// in one (a root).
inline std::string JoinPath(const std::string& directory, const std::string& entry) {
  if (!directory.empty() && directory.back() == kPathSeparator) return directory + entry;
  return directory + kPathSeparator + entry;
}

// The name part of a path: the text after its last separator (kNamePartStartsAfter).
inline std::string FileNamePart(const std::string& path) {
  const auto cut = path.find_last_of(kNamePartStartsAfter);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Where the root of `path` ends: "/" on POSIX; "c:\" (or "c:"), "\\server\share\" or the "\" of
// a path from the current drive's root on Windows. 0 for a relative path.
std::size_t RootLength(const std::string& path);

// The folder part of a path: the text before its last separator (kNamePartStartsAfter), so that
// it and FileNamePart split a path at one place; "." for a bare name; the root with its
// separator ("/", "c:\") or a drive alone ("c:" for "c:game.pce") where the name follows one.
inline std::string FolderPart(const std::string& path) {
  const auto cut = path.find_last_of(kNamePartStartsAfter);
  if (cut == std::string::npos) return ".";
  const std::string upToName = path.substr(0, cut + 1);
  if (RootLength(upToName) == upToName.size()) return upToName;
  return path.substr(0, cut);
}

}  // namespace kobalnch
