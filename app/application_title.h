// The application's title, made from the program file's name: the caption of the error report.
#pragma once

#include <QString>

#include <string>

namespace kobalnch {

// The longest title; a longer name is cut.
inline constexpr int kMaxTitleLength = 63;

// The name of `programFile` (a path in the system's 8-bit form) without its directory and
// without its extension (from its last "."), its first letter as stored and the rest in lower
// case, cut to 63 characters: "KOBALNCH.EXE" gives "Kobalnch", "/usr/bin/kobalnch" "kobalnch".
QString ApplicationTitle(const std::string& programFile);

}  // namespace kobalnch
