// Writing a file as a whole new file that takes the old one's place in one step.
#pragma once

#include <string>

namespace kobalnch {

// Writes `bytes` as a new ordinary file beside `fileName` (a name in the current directory or a
// path) and then renames it over `fileName`, so that whatever stood there (a link, a FIFO, a
// device, a file sharing its data with another name) is replaced, never written through, and a
// failed write leaves it as it was.
// Throws EFCreateError (with `fileName`) when the file cannot be created: a directory or a
// read-only file of that name, or a folder that answers every new name with "exists"; its
// EFolderRefusesWriting when the folder or its medium refuses new files (a write-protected
// folder, a read-only medium). Throws EWriteError when a write fails or falls short (a full
// disk); no temporary file is left behind then.
void WriteFileAnew(const std::string& fileName, const std::string& bytes);

// The user's own folder for batch files that cannot lie beside the game: made on first use,
// open to this user alone. Throws EFCreateError with `fileName` when it cannot be made or is
// not this user's private folder.
std::string PrivateBatchFolder(const std::string& fileName);

}  // namespace kobalnch
