// Windows: the command line that starts cmd.exe on a batch file.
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

}  // namespace kobalnch
