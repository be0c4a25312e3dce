// Windows: the environment a launch's cmd.exe gets.
#pragma once

#include <string>
#include <vector>

namespace kobalnch {

// The name of the variable that holds where the launch's cmd.exe writes the emulator's exit
// status, read back when the console has ended.
inline constexpr const wchar_t* kEmulatorEndVariable = L"KOBALNCH_EMULATOR_END";

// This process's environment for a launch's cmd.exe, as a block for CreateProcessW
// (CREATE_UNICODE_ENVIRONMENT): typed lines find programs as the first line's emulator was
// found, the search path first and then the game folder `currentDirectory` last on it
// (NoDefaultCurrentDirectoryInExePath keeps cmd.exe from looking in the current directory
// first); `emulatorEnd` in kEmulatorEndVariable; no ERRORLEVEL variable, which would hide the
// emulator's real status.
std::vector<wchar_t> ConsoleEnvironment(const std::wstring& currentDirectory,
                                        const std::wstring& emulatorEnd);

}  // namespace kobalnch
