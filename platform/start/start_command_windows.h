// Windows: the command line that starts cmd.exe on a batch file, and the line of the batch file
// that keeps the emulator's own exit status.
#pragma once

#include <string>

namespace kobalnch {

// `interpreter` run on the batch file `batchName` of the current directory: /d skips AutoRun
// commands; /v:off keeps the "!" of "Ko-Ba!" from being read as delayed expansion. The batch
// file is named with ".\", so only the current directory's own is run, and only by a name of
// the launcher's own: no folder's name is ever part of the text that cmd.exe reads.
inline std::wstring StartCommandText(const std::wstring& interpreter,
                                     const std::wstring& batchName) {
  return L"\"" + interpreter + L"\" /d /v:off /c \".\\" + batchName + L"\"";
}

// `interpreter` run on the batch file at the full path `batchPath` (one in the user's private
// folder, with the game's folder current): /s takes off only the outer pair of quotes, so the
// path stays one quoted word whatever it holds. The caller refuses a path holding "%", which
// cmd.exe would expand here.
inline std::wstring StartCommandTextForPath(const std::wstring& interpreter,
                                            const std::wstring& batchPath) {
  return L"\"" + interpreter + L"\" /d /v:off /s /c \"\"" + batchPath + L"\"\"";
}

// The line that follows the emulator's in the launch's copy: it writes the emulator's exit
// status to the file that the variable `endVariable` names, before any typed line runs. "@"
// keeps it off the console; the variable is expanded once, so its path may hold anything.
inline std::string EmulatorEndLine(const std::string& endVariable) {
  return "@>\"%" + endVariable + "%\" echo %ERRORLEVEL%\r\n";
}

}  // namespace kobalnch
