// Reading a directory's entries for the file browser: plain readdir, no per-entry allocation.
#pragma once

#include <string>

#include "platform/name_list.h"
#include "platform/wildcard_mask.h"

namespace kobalnch {

// The ordinary files of `directory` that match `mask`, sorted case-blind. Left out: directories,
// hidden files (names starting with "."), devices, pipes and sockets; a symbolic link counts as
// what it points to. A directory that cannot be read gives an empty list.
NameList ListMatchingFiles(const std::string& directory, const WildcardMask& mask);

// The sub-directories of `directory`, sorted case-blind, without "." and ".." and without hidden
// ones; a symbolic link to a directory counts as one. Empty when the directory cannot be read.
NameList ListSubDirectories(const std::string& directory);

}  // namespace kobalnch
