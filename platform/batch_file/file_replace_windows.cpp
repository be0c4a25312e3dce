// Windows: a new file created beside the old one (CREATE_NEW), written whole, then moved over
// the old one with MoveFileExW, which replaces the name without writing through it. A folder or
// medium that takes no new file (no right to add files, a write-protected medium) is told apart,
// whatever stands at the name, so that the file goes to the user's private folder instead.
#include <windows.h>
// After windows.h:
#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include <string>

#include "platform/batch_file/file_replace.h"
#include "platform/errors/error_classes.h"
#include "platform/folders/fresh_names.h"
#include "platform/folders/paths.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch {

namespace {

// Whether a failed create says that the folder or its medium takes no new files at all.
bool FolderRefuses(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
         error == ERROR_NOT_SUPPORTED;
}

// The security of a folder open to this user alone: a protected access list with one entry,
// full control for the user, passed on to the files in it.
struct OwnSecurity {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ~OwnSecurity() { LocalFree(descriptor); }
};

bool MakeOwnSecurity(OwnSecurity& security) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  const bool got = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  CloseHandle(token);
  if (!got) return false;
  wchar_t* sid = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
    return false;
  }
  const std::wstring text = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")";
  LocalFree(sid);
  return ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                              &security.descriptor, nullptr);
}

// The user's local application data folder, as the system names it.
std::wstring LocalApplicationData() {
  wchar_t* path = nullptr;
  std::wstring folder;
  if (SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &path) == S_OK) {
    folder = path;
  }
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

void WriteFileAnew(const std::string& fileName, const std::string& bytes) {
  const std::wstring target = Widen(fileName);
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < kNameAttempts; ++attempt) {
    temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
                std::to_wstring(GetTickCount() + static_cast<DWORD>(attempt)) + L".tmp";
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    error = GetLastError();
    if (file == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    if (FolderRefuses(error)) throw EFolderRefusesWriting(fileName);
    throw EFCreateError(fileName);
  }
  // A folder that takes new files keeps a read-only go.Bat or a go.Bat folder as it is.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
    throw EFCreateError(fileName);
  }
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

// "kobalnch" in the user's local application data folder, made open to the user alone; an
// existing one is given that security again, and must be a folder of its own (not a link).
std::string PrivateBatchFolder(const std::string& fileName) {
  const std::wstring base = LocalApplicationData();
  if (base.empty()) throw EFCreateError(fileName);
  const std::wstring folder = base + L"\\kobalnch";
  OwnSecurity security;
  if (!MakeOwnSecurity(security)) throw EFCreateError(fileName);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security.descriptor, FALSE};
  if (!CreateDirectoryW(folder.c_str(), &attributes)) {
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw EFCreateError(fileName);
    const DWORD kind = GetFileAttributesW(folder.c_str());
    if (kind == INVALID_FILE_ATTRIBUTES || (kind & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (kind & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      throw EFCreateError(fileName);
    }
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    if (!GetSecurityDescriptorDacl(security.descriptor, &present, &list, &defaulted) ||
        SetNamedSecurityInfoW(const_cast<wchar_t*>(folder.c_str()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, list, nullptr) != ERROR_SUCCESS) {
      throw EFCreateError(fileName);
    }
  }
  return Narrow(folder);
}

std::string WriteFileInPrivateFolder(const std::string& fileName, const std::string& bytes) {
  const std::string path = JoinPath(PrivateBatchFolder(fileName), fileName);
  WriteFileAnew(path, bytes);
  return path;
}

}  // namespace kobalnch
