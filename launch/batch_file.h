// The batch file that runs the emulator: the Command box's lines, each ended by CR LF.
#pragma once

#include <string>

#include "launch/text_lines.h"
#include "platform/folders/launch_folder.h"

namespace kobalnch {

// The file's name, without a directory: it lives in the current directory.
inline constexpr const char* kBatchFileName = "go.Bat";

// The bytes of the file: each line followed by CR LF; no header, no end-of-file mark. The text
// is in the form the command interpreter reads (BatchFileTextBytes), which may refuse a line.
std::string BatchFileBytes(const TextLines& lines);

// A batch file as written for one launch.
struct BatchFile {
  std::string path;     // "go.Bat", in `folder`; or its path in the user's private folder
  std::string bytes;    // exactly what was written
  LaunchFolder folder;  // the folder the launch acts in: the game's, whichever holds the file
};

// Writes `bytes` as a new file that then takes the place of `fileName` in `folder` in one step;
// whatever stood there is replaced, never written through. Where the folder or its medium takes
// no new files (a write-protected folder, a CD), the file is written in the user's private
// folder instead, whatever stands at `fileName` in the folder. Throws EFCreateError when the
// file cannot be created (a read-only file or a directory of that name in a folder that takes
// new files; a private folder that is not this user's alone), EWriteError when a write fails or
// falls short; the old file then stays as it was.
BatchFile SaveBatchFile(const LaunchFolder& folder, const std::string& fileName,
                        const std::string& bytes);

// The lines' bytes (BatchFileBytes) saved as SaveBatchFile does, in the current directory.
BatchFile SaveLinesToFile(const TextLines& lines, const std::string& fileName);

}  // namespace kobalnch
