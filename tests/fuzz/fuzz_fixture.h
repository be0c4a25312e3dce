// What the fuzz targets share: a folder of their own whose bin/ holds the emulator alone (a
// script that prints each of its arguments followed by NUL, and nothing for none), an offscreen
// Command box, and the real /bin/sh running a batch file's bytes, handed over in a memory file
// through the same runner as a launch uses.
#pragma once

#include <optional>
#include <string>

class QPlainTextEdit;

namespace fuzz {

// Makes the folder, the emulator and the application; call once, from LLVMFuzzerInitialize.
// The folder is removed when the process ends.
void SetUp(int* argc, char*** argv);

// The Command box, offscreen.
QPlainTextEdit& CommandBox();

// Runs `batchBytes` through /bin/sh as a launch does, with the emulator alone on the search
// path, and returns everything printed on the standard output.
std::string RunWithShell(const std::string& batchBytes);

// Where a launch would start `batchBytes` without the shell (one plain line), the words it would
// pass the emulator, each followed by NUL as the emulator prints them; else nothing.
std::optional<std::string> WordsStartedWithoutShell(const std::string& batchBytes);

// Ends the run with the system's message for `what` (a fault of the fixture, not a finding).
[[noreturn]] void Fail(const char* what);

// A finding: where `holds` is false, prints `what` with the command line and aborts.
void Check(bool holds, const std::string& what, const std::string& command);

}  // namespace fuzz
