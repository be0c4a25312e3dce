// Windows: the launch's private copy of the batch file. cmd.exe reads a batch file by name again
// for each line, so each launch's cmd.exe is given a copy of its own that no one can change
// while it reads.
#pragma once

#include <windows.h>

#include <string>

namespace kobalnch {

// A copy made and sealed: its full path, the full path where its console writes the emulator's
// end ("~go-PID-N.end"), and the guard, a handle that reads it and lets others
// only read it (no writing, renaming, replacing or deleting) for as long as it is open. The
// guard is not inheritable: it is given to one process by name (DuplicateHandle), never to that
// process's children.
struct PrivateCopy {
  std::wstring path;
  std::wstring end;
  HANDLE guard;
};

// Writes `bytes` as a new hidden file "~go-PID-N.bat" in `folder` (a full path) and seals it.
// Copies (and ends) that ended launches left there are removed first: those of front ends that have
// ended while their console ran, once that console has ended too. A name that is taken (by a file
// or a folder, such as one left by an earlier front end of the same process id) is passed over for
// the next N. Throws ELaunchError when no copy can be made or it does not read back as written.
PrivateCopy MakePrivateCopy(const std::wstring& folder, const std::string& bytes);

}  // namespace kobalnch
