// Windows: a new file created beside the old one (CREATE_NEW), written whole, then moved over
// the old one with MoveFileExW, which replaces the name without writing through it.
#include <string>

#include "platform/batch_file/file_replace.h"
#include "platform/errors/error_classes.h"
#include "platform/folders/paths.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

void WriteFileAnew(const std::string& fileName, const std::string& bytes) {
  const std::wstring target = Widen(fileName);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    throw EFCreateError(fileName);
  }
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
    temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
                std::to_wstring(GetTickCount() + attempt) + L".tmp";
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) throw EFCreateError(fileName);
  DWORD written = 0;
  const bool whole = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                     written == bytes.size();
  CloseHandle(file);
  if (!whole) {
    DeleteFileW(temporary.c_str());
    throw EWriteError();
  }
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    throw EFCreateError(fileName);
  }
}

// The folder is reached by its path.
void WriteFileAnew(const LaunchFolder& folder, const std::string& fileName,
                   const std::string& bytes) {
  WriteFileAnew(JoinPath(folder.path, fileName), bytes);
}

// A folder that refuses new files gives the create error itself here, so no private folder is
// asked for.
std::string PrivateBatchFolder(const std::string& fileName) { throw EFCreateError(fileName); }

std::string WriteFileInPrivateFolder(const std::string& fileName, const std::string&) {
  throw EFCreateError(fileName);
}

}  // namespace kobalnch
