// The batch file that runs the emulator: the Command box's lines, each ended by CR LF.
#pragma once

#include <string>

#include "launch/text_lines.h"
#include "platform/file_replace.h"

namespace kobalnch {

// The file's name, without a directory: it lives in the current directory.
inline constexpr const char* kBatchFileName = "go.Bat";

// The bytes of the file: each line followed by CR LF; no header, no end-of-file mark. The text
// is in the form the command interpreter reads (BatchFileText), which may refuse a line.
std::string BatchFileBytes(const TextLines& lines);

// Writes the lines' bytes as a new file that then takes the place of `fileName` in one step;
// whatever stood there is replaced, never written through. Returns the written file, open for
// reading. Throws EFCreateError when the file cannot be created (a read-only file or a
// directory of that name, a write-protected folder or medium), EWriteError when a write fails or
// falls short; the old file then stays as it was.
WrittenFile SaveLinesToFile(const TextLines& lines, const std::string& fileName);

}  // namespace kobalnch
