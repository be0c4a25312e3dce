// The browser's folder on Windows, held by a directory handle, on real folders under wine: a
// folder renamed while it is held is listed, entered and named as the folder held, or refused
// with the current directory unchanged, never taken for the new folder that took its old name;
// a folder whose path is longer than the classic limit is opened and listed; what is not a
// folder is refused with the message table's text.
#include <windows.h>

#include <string>

#include "platform/errors/error_classes.h"
#include "platform/folders/directory_listing.h"
#include "platform/folders/folder_descriptor.h"
#include "platform/folders/paths.h"
#include "platform/text/utf16_windows.h"
#include "tests/windows/plain_check.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

std::string CurrentFolder() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, path.data());
  path.resize(length);
  return Narrow(path);
}

void MakeFolder(const std::string& path) {
  if (!CreateDirectoryW(Widen(path).c_str(), nullptr)) {
    Fail("setting up", "cannot make " + path);
  }
}

void MakeFile(const std::string& path) {
  const HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Fail("setting up", "cannot make " + path);
    return;
  }
  CloseHandle(file);
}

// The names of the files that a reading through `folder` finds.
std::string FilesRead(const FolderDescriptor& folder) {
  const DirectoryContents contents = ReadFolder(folder.Get(), WildcardMask("*.pce"), true);
  std::string names;
  for (std::size_t i = 0; i < contents.matchingFiles.Size(); ++i) {
    names += std::string(contents.matchingFiles[i]) + ";";
  }
  return names;
}

// Raises what `call` raises; returns its message, or "" when it raised nothing.
template <typename Call>
std::string Refusal(const Call& call) {
  try {
    call();
  } catch (const Exception& error) {
    return error.what();
  }
  return "";
}

// Wine keeps the path a handle was opened by: a renamed folder's handle still names the old path
// there, where Windows names the new one.
bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

void RenamedWhileHeld(const std::string& work) {
  const std::string row = "renamed while held";
  const std::string held = JoinPath(work, "games"), moved = JoinPath(work, "moved games");
  MakeFolder(held);
  MakeFile(JoinPath(held, "held.pce"));
  const FolderDescriptor folder = OpenFolder(held);
  if (!MoveFileW(Widen(held).c_str(), Widen(moved).c_str())) {
    Fail(row,
         "cannot rename the folder held (Windows error " + std::to_string(GetLastError()) + ")");
    return;
  }
  // Another folder takes the old name.
  MakeFolder(held);
  MakeFile(JoinPath(held, "other.pce"));
  SetCurrentDirectoryW(Widen(work).c_str());

  // Read through the handle, the folder held is listed whatever its name.
  CheckEqual(row + ", its files", FilesRead(folder), "held.pce;");
  if (UnderWine()) {
    // The old path leads to the other folder: entering and reopening are refused, and the
    // current directory stays where it was.
    CheckEqual(row + ", entered", Refusal([&] { EnterFolder(folder); }), "Invalid filename");
    CheckEqual(row + ", the current directory", CurrentFolder(), work);
    CheckEqual(row + ", reopened", Refusal([&] { ReopenFolder(folder); }), "Invalid filename");
    return;
  }
  CheckEqual(row + ", its path", FolderPath(folder), moved);
  EnterFolder(folder);
  CheckEqual(row + ", the current directory", CurrentFolder(), moved);
  const FolderDescriptor reopened = ReopenFolder(folder);
  CheckEqual(row + ", reopened", FolderPath(reopened), moved);
  CheckEqual(row + ", reopened, its files", FilesRead(reopened), "held.pce;");
}

void LongPath(const std::string& work) {
  const std::string row = "a path longer than 260 characters";
  std::string path = work;
  while (path.size() <= 300) {
    path = JoinPath(path, std::string(60, 'f'));
    MakeFolder("\\\\?\\" + path);
  }
  MakeFile("\\\\?\\" + JoinPath(path, "deep.pce"));
  const FolderDescriptor folder = OpenFolder(path);
  CheckEqual(row + ", its files", FilesRead(folder), "deep.pce;");
  // (Wine names no handle whose path is longer than the classic limit.)
  if (!UnderWine()) CheckEqual(row + ", its path", FolderPath(folder), path);
}

void NotFolders(const std::string& work) {
  MakeFile(JoinPath(work, "file.pce"));
  CheckEqual("a file", Refusal([&] { OpenFolder(JoinPath(work, "file.pce")); }),
             "Invalid filename");
  CheckEqual("a missing folder", Refusal([&] { OpenFolder(JoinPath(work, "missing")); }),
             "Invalid filename");
  CheckEqual("an empty path", Refusal([&] { OpenFolder(""); }), "Invalid filename");
}

}  // namespace

int main() {
  wchar_t temporary[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temporary);
  const std::string work = JoinPath(Narrow(temporary, static_cast<int>(wcslen(temporary))),
                                    "kobalnch-folders-" + std::to_string(GetCurrentProcessId()));
  MakeFolder(work);
  try {
    RenamedWhileHeld(work);
    LongPath(work);
    NotFolders(work);
  } catch (const Exception& error) {
    Fail("the folder calls", std::string("raised: ") + error.what());
  }
  return Result("tst_windows_folders");
}
