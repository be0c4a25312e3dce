#include "platform/start/private_copy_windows.h"

#include <cwctype>
#include <string>

#include "platform/errors/error_classes.h"
#include "platform/folders/fresh_names.h"

namespace kobalnch {

namespace {

constexpr const wchar_t* kCopyPrefix = L"~go-";
constexpr const wchar_t* kCopyExtension = L".bat";
constexpr const wchar_t* kEndExtension = L".end";

[[noreturn]] void Refuse(const std::string& what, DWORD error) {
  throw NotStartedError(what + " (Windows error " + std::to_string(error) + ")");
}

// Held while this process makes a copy or removes ended ones, so that no copy of its own is
// removed between being written and being sealed.
SRWLOCK& CopiesLock() {
  static SRWLOCK lock = SRWLOCK_INIT;
  return lock;
}

// The process id in the name of a copy "~go-PID-N.bat" or of its end "~go-PID-N.end"; 0 for a
// name of another form.
DWORD ProcessIdOfCopy(const std::wstring& name) {
  const std::wstring prefix = kCopyPrefix;
  const std::size_t extension = 4;
  if (name.size() <= prefix.size() + extension || name.compare(0, prefix.size(), prefix) != 0) {
    return 0;
  }
  const wchar_t* end = name.c_str() + name.size() - extension;
  if (_wcsicmp(end, kCopyExtension) != 0 && _wcsicmp(end, kEndExtension) != 0) return 0;
  const std::wstring middle = name.substr(prefix.size(), name.size() - prefix.size() - extension);
  const std::size_t dash = middle.find(L'-');
  if (dash == 0 || dash == std::wstring::npos || dash + 1 == middle.size()) return 0;
  DWORD id = 0;
  for (std::size_t i = 0; i < middle.size(); ++i) {
    if (i == dash) continue;
    if (!std::iswdigit(middle[i])) return 0;
    if (i < dash) id = id * 10 + static_cast<DWORD>(middle[i] - L'0');
  }
  return id;
}

// Whether another front end that may still be making or watching this copy runs. This
// process's own copies are never in the making here (CopiesLock), so any of them that can be
// removed has ended; a process that cannot be asked (another user's) counts as running.
bool AnotherFrontEndRuns(DWORD id) {
  if (id == GetCurrentProcessId()) return false;
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return runs;
}

// Removes the copies of ended launches in `folder`, and the files where their consoles wrote the
// emulator's end. A copy that a running console still reads is held by its guard, which refuses
// the removal: it stays until a later launch.
void SweepEndedCopies(const std::wstring& folder) {
  // The copies first, then the ends whose copy is gone: an end beside its copy may be one that
  // a watcher is about to read.
  for (const wchar_t* extension : {kCopyExtension, kEndExtension}) {
    WIN32_FIND_DATAW entry;
    const std::wstring pattern = folder + L"\\" + kCopyPrefix + L"*" + extension;
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) continue;  // none there, or the folder cannot be listed
    do {
      if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
          0) {
        continue;
      }
      const DWORD id = ProcessIdOfCopy(entry.cFileName);
      if (id == 0 || AnotherFrontEndRuns(id)) continue;
      const std::wstring path = folder + L"\\" + entry.cFileName;
      if (extension == kEndExtension &&
          GetFileAttributesW((path.substr(0, path.size() - 4) + kCopyExtension).c_str()) !=
              INVALID_FILE_ATTRIBUTES) {
        continue;
      }
      // Refused for a copy that a console still reads; that one goes at a later launch.
      DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
}

// Creates the copy under the first free name; returns a handle that writes it.
HANDLE CreateCopy(const std::wstring& folder, std::wstring& name) {
  static LONG launches = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = folder + L"\\" + kCopyPrefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(InterlockedIncrement(&launches)) + kCopyExtension;
    const HANDLE writing =
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr);
    if (writing != INVALID_HANDLE_VALUE) return writing;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      Refuse("its copy of the batch file cannot be made", error);
    }
  }
  Refuse("its copy of the batch file cannot be made: every name tried is taken", ERROR_FILE_EXISTS);
}

// Writes the copy, then opens the guard on it and reads it back: between the two opens another
// program could have put a file of its own in the copy's place; from the guard on no one can,
// so what is there now must be what was written.
PrivateCopy WriteAndSeal(const std::wstring& folder, const std::string& bytes) {
  PrivateCopy copy{};
  const HANDLE writing = CreateCopy(folder, copy.path);
  copy.end = copy.path.substr(0, copy.path.size() - 4) + kEndExtension;
  DeleteFileW(copy.end.c_str());  // one left by an earlier front end of this process id
  DWORD written = 0;
  const bool wrote = WriteFile(writing, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  // A write that falls short without failing: the disk is full.
  DWORD error = !wrote ? GetLastError() : ERROR_HANDLE_DISK_FULL;
  const bool whole = wrote && written == bytes.size();
  CloseHandle(writing);
  copy.guard = whole ? CreateFileW(copy.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                     : INVALID_HANDLE_VALUE;
  if (whole && copy.guard == INVALID_HANDLE_VALUE) error = GetLastError();
  bool same = false;
  if (copy.guard != INVALID_HANDLE_VALUE) {
    std::string readBack(bytes.size() + 1, '\0');
    DWORD got = 0;
    const bool read = ReadFile(copy.guard, readBack.data(), DWORD(readBack.size()), &got, nullptr);
    // Read whole but different: another program's file stands in the copy's place.
    error = !read ? GetLastError() : ERROR_FILE_INVALID;
    same = read && got == bytes.size() && readBack.compare(0, got, bytes) == 0;
    if (same && SetFilePointer(copy.guard, 0, nullptr, FILE_BEGIN) != 0) {
      error = GetLastError();
      same = false;
    }
  }
  if (!same) {
    if (copy.guard != INVALID_HANDLE_VALUE) CloseHandle(copy.guard);
    DeleteFileW(copy.path.c_str());
    Refuse("its copy of the batch file cannot be written", error);
  }
  return copy;
}

}  // namespace

PrivateCopy MakePrivateCopy(const std::wstring& folder, const std::string& bytes) {
  AcquireSRWLockExclusive(&CopiesLock());
  try {
    SweepEndedCopies(folder);
    PrivateCopy copy = WriteAndSeal(folder, bytes);
    ReleaseSRWLockExclusive(&CopiesLock());
    return copy;
  } catch (...) {
    ReleaseSRWLockExclusive(&CopiesLock());
    throw;
  }
}

}  // namespace kobalnch
