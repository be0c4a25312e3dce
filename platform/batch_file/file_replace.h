// Writing a file as a whole new file that takes the old one's place in one step.
#pragma once

#include <string>

#include "platform/folders/launch_folder.h"

namespace kobalnch {

// Writes `bytes` as a new ordinary file beside `fileName` in `folder` and then renames it over
// `fileName`, so that whatever stood there (a link, a FIFO, a device, a file sharing its data
// with another name) is replaced, never written through, and a failed write leaves it as it
// was. The folder decides first: where it takes no new file at all (a write-protected folder,
// a read-only medium), EFolderRefusesWriting (with `fileName`), whatever stands at `fileName`.
// Where it takes new files, EFCreateError (with `fileName`) when the file cannot take its place:
// a directory or a read-only file of that name, or a folder that answers every new name with
// "exists". EWriteError when a write fails or falls short (a full disk); no temporary file is
// left behind then. The new file always keeps its owner's write bit, whatever the umask, so
// that the next Run may replace it.
void WriteFileAnew(const LaunchFolder& folder, const std::string& fileName,
                   const std::string& bytes);
// The same in the current directory; `fileName` may be a path.
void WriteFileAnew(const std::string& fileName, const std::string& bytes);

// The user's own folder for batch files that cannot lie beside the game, made on first use and
// open to this user alone: "kobalnch" in the runtime folder ($XDG_RUNTIME_DIR) where that is a
// folder of this user's alone, else in the cache folder ($XDG_CACHE_HOME, else ~/.cache).
// Throws EFCreateError naming the file in the last folder tried when none is this user's alone.
std::string PrivateBatchFolder(const std::string& fileName);

// Writes `bytes` as `fileName` in the private folder (PrivateBatchFolder) as WriteFileAnew does,
// through that folder as it was checked; returns the file's path.
std::string WriteFileInPrivateFolder(const std::string& fileName, const std::string& bytes);

}  // namespace kobalnch
