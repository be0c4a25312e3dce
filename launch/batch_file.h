// The batch file that runs the emulator: the Command box's lines, each ended by CR LF.
#pragma once

#include <string>

#include "launch/text_lines.h"

namespace kobalnch {

// The file's name, without a directory: it lives in the current directory.
inline constexpr const char* kBatchFileName = "go.Bat";

// The bytes of the file: each line followed by CR LF; no header, no end-of-file mark. The text
// is in the form the command interpreter reads (BatchFileText), which may refuse a line.
std::string BatchFileBytes(const TextLines& lines);

// Creates `fileName` (or truncates it), writes the lines' bytes and closes it, in every case.
// Throws EFCreateError when the file cannot be created or opened for writing, EWriteError when a
// write fails or falls short.
void SaveLinesToFile(const TextLines& lines, const std::string& fileName);

}  // namespace kobalnch
