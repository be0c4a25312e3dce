// Mount points as the system writes them, and when two name the same volume root. Free of Qt, so
// that the Windows form is built and tested without it.
#pragma once

#include <string>

namespace kobalnch {

// `path` with this system's separator: Qt's "C:/" reads "C:\" on Windows; unchanged elsewhere,
// where "\" is an ordinary character of a name.
std::string SystemSeparators(const std::string& path);

// Whether two mount points name the same root, whichever separators they are written with:
// byte for byte, or without regard to case where the file system ignores it ("c:\" is "C:/").
bool SameMountPoint(const std::string& a, const std::string& b);

}  // namespace kobalnch
