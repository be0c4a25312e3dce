// The process's current directory, and how paths compare on this system.
#pragma once

#include <string>

namespace kobalnch {

// The current directory as the system reports it. Raises EInOutError when it cannot be read
// (for instance because it has been removed).
std::string CurrentDirectory();

// Makes `directory` the current directory; raises EInOutError (directory table entry) when the
// system refuses.
void ChangeDirectory(const std::string& directory);

// Whether the file system ignores the case of names. Names, paths and labels are lower-cased
// for display only where it does; elsewhere they are shown as stored.
bool FileSystemIgnoresCase();

// Whether two paths name the same directory as far as their text shows: byte for byte, or
// without regard to case where the file system ignores it.
bool SamePath(const std::string& a, const std::string& b);

// `text` as the browser shows it: lower case where the file system ignores case, else unchanged.
std::string ShownCase(const std::string& text);

}  // namespace kobalnch
