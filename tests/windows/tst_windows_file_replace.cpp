// How go.Bat is replaced on Windows, row by row on real files: whatever stands at go.Bat and
// cannot be replaced gives the program's own messages ("Cannot create file go.Bat", "Stream
// write error"), keeps the old go.Bat whole and leaves no temporary file; what can be replaced is
// replaced by a new file, never written through.
//
// Usage: tst_windows_file_replace                the rows in folders of the temporary folder
//        tst_windows_file_replace FULL READONLY   the rows of two drives that wine_test.sh made
//                                                 (replace_on_drives.sh tells what they hold)
//        tst_windows_file_replace --hold FILE READY RELEASE
//                                                 the other process of the held-open row: holds
//                                                 FILE open without delete sharing, sets the event
//                                                 READY, and lets go once RELEASE is set
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "folder_entries.h"
#include "plain_check.h"
#include "platform/batch_file/file_replace.h"
#include "platform/errors/error_classes.h"
#include "platform/folders/current_directory.h"
#include "platform/text/utf16_windows.h"
#include "whole_files.h"

using namespace kobalnch;
using namespace kobalnch::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kBatchFile = "go.Bat";
const std::string kOldText = "rem the old go.Bat\r\n";

// Three pages and more: more than a nearly full drive has room for, so that its write falls
// short after the first page.
std::string NewText() {
  std::string text;
  while (text.size() < 3 * 4096 + 100) text += "rem a line of the new go.Bat\r\n";
  return text;
}

// Checks that `path` holds `expected`; a difference is shown by the length and the start, since
// the new text is long.
void CheckContent(const std::string& row, const fs::path& path, const std::string& expected) {
  const std::string bytes = ReadWholeFile(path, "(cannot be read)");
  if (bytes == expected) return;
  const auto summary = [](const std::string& text) {
    return std::to_string(text.size()) + " bytes beginning " + Shown(text.substr(0, 40));
  };
  Fail(row, Narrow(path.filename().wstring()) + " holds " + summary(bytes) + ", expected " +
                summary(expected));
}

// Replaces go.Bat in `folder`, as a Run does; the message of the error it gives, if any.
std::optional<std::string> ReplaceBatchFile(const fs::path& folder) {
  ChangeDirectory(Narrow(folder.wstring()));
  try {
    WriteFileAnew(kBatchFile, NewText());
    return std::nullopt;
  } catch (const Exception& error) {
    return std::string(error.what());
  }
}

// Whether go.Bat in `folder` is refused because the folder takes no new file (so the launch
// writes it in the user's own folder), rather than for what stands at its name.
bool RefusedByTheFolder(const fs::path& folder) {
  ChangeDirectory(Narrow(folder.wstring()));
  try {
    WriteFileAnew(kBatchFile, NewText());
  } catch (const EFolderRefusesWriting&) {
    return true;
  } catch (const Exception&) {
    return false;
  }
  return false;
}

// Checks one refusal: the message, the old go.Bat whole, nothing else left in the folder.
void CheckRefused(const std::string& row, const fs::path& folder,
                  const std::optional<std::string>& message, const std::string& expectedMessage,
                  const std::set<std::string>& expectedEntries) {
  if (!message) {
    Fail(row, "go.Bat was replaced, expected \"" + expectedMessage + "\"");
  } else {
    CheckEqual(row, *message, expectedMessage);
  }
  const std::set<std::string> entries = Entries(folder);
  Check(row, entries == expectedEntries,
        "the folder holds " + Listed(entries) + ", expected " + Listed(expectedEntries));
}

void CheckOldBatchFileWhole(const std::string& row, const fs::path& folder) {
  CheckContent(row + ", the old go.Bat", folder / kBatchFile, kOldText);
}

// Another process that holds `file` open for reading and writing, but not for deletion or
// renaming, until it is let go.
class FileHolder {
 public:
  explicit FileHolder(const fs::path& file) {
    const std::wstring id = std::to_wstring(GetCurrentProcessId());
    const std::wstring readyName = L"kobalnch-held-ready-" + id;
    const std::wstring releaseName = L"kobalnch-held-release-" + id;
    ready_ = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    release_ = CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str());
    if (ready_ == nullptr || release_ == nullptr) throw std::runtime_error("Cannot create events");
    wchar_t self[MAX_PATH];
    const DWORD selfLength = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self, selfLength) + L"\" --hold \"" +
                           file.wstring() + L"\" " + readyName + L" " + releaseName;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      throw std::runtime_error("Cannot start the holding process");
    }
    CloseHandle(process.hThread);
    process_ = process.hProcess;
    // Ready, or ended without holding the file: whichever comes first.
    const HANDLE either[] = {ready_, process_};
    if (WaitForMultipleObjects(2, either, FALSE, INFINITE) != WAIT_OBJECT_0) {
      throw std::runtime_error("The holding process ended without holding the file");
    }
  }
  ~FileHolder() {
    SetEvent(release_);
    WaitForSingleObject(process_, INFINITE);
    CloseHandle(process_);
    CloseHandle(release_);
    CloseHandle(ready_);
  }
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;

 private:
  HANDLE ready_ = nullptr, release_ = nullptr, process_ = nullptr;
};

int HoldFile(const wchar_t* file, const wchar_t* readyName, const wchar_t* releaseName) {
  const HANDLE held =
      CreateFileW(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName);
  const HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, releaseName);
  if (held == INVALID_HANDLE_VALUE || ready == nullptr || release == nullptr) return 1;
  SetEvent(ready);
  WaitForSingleObject(release, INFINITE);
  CloseHandle(held);
  return 0;
}

// A folder of this run's own in the temporary folder.
fs::path NewWorkFolder() {
  wchar_t temp[MAX_PATH];
  const DWORD tempLength = GetTempPathW(MAX_PATH, temp);
  const fs::path base = fs::path(std::wstring(temp, tempLength));
  for (int attempt = 0;; ++attempt) {
    const fs::path folder = base / ("kobalnch-replace-" + std::to_string(GetCurrentProcessId()) +
                                    "-" + std::to_string(attempt));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      throw std::runtime_error("Cannot create the work folder " + Narrow(folder.wstring()));
    }
  }
}

// The rows in folders of their own: an ordinary go.Bat and one sharing its data with another
// name are replaced; a read-only go.Bat, a go.Bat folder and a go.Bat held open by another
// process without delete sharing are not.
void FolderRows(const fs::path& root) {
  const std::string cannotCreate = "Cannot create file go.Bat";

  {
    const std::string row = "ordinary go.Bat";
    const fs::path folder = root / "ordinary";
    fs::create_directory(folder);
    WriteWholeFile(folder / kBatchFile, kOldText, CREATE_NEW);
    const std::optional<std::string> message = ReplaceBatchFile(folder);
    Check(row, !message, "refused: " + message.value_or(""));
    CheckContent(row, folder / kBatchFile, NewText());
    Check(row, Entries(folder) == std::set<std::string>{kBatchFile},
          "the folder holds " + Listed(Entries(folder)));
  }
  {
    const std::string row = "go.Bat sharing its data with another name";
    const fs::path folder = root / "hard-link";
    fs::create_directory(folder);
    WriteWholeFile(folder / "other.txt", kOldText, CREATE_NEW);
    if (!CreateHardLinkW((folder / kBatchFile).c_str(), (folder / "other.txt").c_str(), nullptr)) {
      Fail(row, "cannot make the hard link, error " + std::to_string(GetLastError()));
    } else {
      const std::optional<std::string> message = ReplaceBatchFile(folder);
      Check(row, !message, "refused: " + message.value_or(""));
      CheckContent(row, folder / kBatchFile, NewText());
      CheckContent(row + ", the other name", folder / "other.txt", kOldText);
    }
  }
  {
    const std::string row = "read-only go.Bat";
    const fs::path folder = root / "read-only";
    fs::create_directory(folder);
    WriteWholeFile(folder / kBatchFile, kOldText, CREATE_NEW);
    Check(row, SetFileAttributesW((folder / kBatchFile).c_str(), FILE_ATTRIBUTE_READONLY),
          "cannot mark go.Bat read-only");
    CheckRefused(row, folder, ReplaceBatchFile(folder), cannotCreate, {kBatchFile});
    CheckOldBatchFileWhole(row, folder);
    const DWORD attributes = GetFileAttributesW((folder / kBatchFile).c_str());
    Check(row, attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY),
          "go.Bat is no longer read-only");
    Check(row, SetFileAttributesW((folder / kBatchFile).c_str(), FILE_ATTRIBUTE_NORMAL),
          "cannot make go.Bat writable again");
  }
  {
    const std::string row = "go.Bat folder";
    const fs::path folder = root / "folder";
    fs::create_directories(folder / kBatchFile);
    WriteWholeFile(folder / kBatchFile / "inside.txt", kOldText, CREATE_NEW);
    CheckRefused(row, folder, ReplaceBatchFile(folder), cannotCreate, {kBatchFile});
    Check(row, fs::is_directory(folder / kBatchFile), "go.Bat is no longer a folder");
    CheckContent(row, folder / kBatchFile / "inside.txt", kOldText);
  }
  {
    const std::string row = "go.Bat held open by another process without delete sharing";
    const fs::path folder = root / "held-open";
    fs::create_directory(folder);
    WriteWholeFile(folder / kBatchFile, kOldText, CREATE_NEW);
    std::optional<std::string> message;
    {
      const FileHolder holder(folder / kBatchFile);
      message = ReplaceBatchFile(folder);
    }
    CheckRefused(row, folder, message, cannotCreate, {kBatchFile});
    CheckOldBatchFileWhole(row, folder);
  }
}

// The rows of the two drives that wine_test.sh made. On the nearly full one, each row in a folder
// of its own: a go.Bat whose new text does not fit, where the write falls short; and a go.Bat
// folder and a read-only go.Bat, which are refused before anything is written. On the read-only
// drive, a go.Bat in its root. Every old go.Bat holds the old text.
void DriveRows(const std::string& fullDrive, const std::string& readOnlyDrive) {
  const fs::path full = Widen(fullDrive + "\\");
  {
    const std::string row = "full drive " + fullDrive + ", the write falls short";
    const fs::path folder = full / "short-write";
    CheckRefused(row, folder, ReplaceBatchFile(folder), "Stream write error", {kBatchFile});
    CheckOldBatchFileWhole(row, folder);
  }
  {
    const std::string row = "full drive " + fullDrive + ", go.Bat folder";
    const fs::path folder = full / "folder";
    CheckRefused(row, folder, ReplaceBatchFile(folder), "Cannot create file go.Bat", {kBatchFile});
    Check(row, fs::is_directory(folder / kBatchFile), "go.Bat is no longer a folder");
  }
  {
    const std::string row = "full drive " + fullDrive + ", read-only go.Bat";
    const fs::path folder = full / "read-only";
    CheckRefused(row, folder, ReplaceBatchFile(folder), "Cannot create file go.Bat", {kBatchFile});
    CheckOldBatchFileWhole(row, folder);
    Check(row, !RefusedByTheFolder(folder),
          "refused as a folder that takes no new files, though it does");
  }
  {
    // The launch then writes go.Bat in the user's own folder, and the game runs
    // (tst_windows_launch_life --read-only-drive).
    const std::string row = "read-only drive " + readOnlyDrive;
    const fs::path drive = Widen(readOnlyDrive + "\\");
    CheckRefused(row, drive, ReplaceBatchFile(drive), "Cannot create file go.Bat", {kBatchFile});
    CheckOldBatchFileWhole(row, drive);
    Check(row, RefusedByTheFolder(drive), "not refused as a folder that takes no new files");
  }
}

int RunRows(int argc, wchar_t** argv) {
  if (argc == 3) {
    DriveRows(Narrow(argv[1]), Narrow(argv[2]));
    ChangeDirectory(Narrow(fs::temp_directory_path().wstring()));
    return Result("tst_windows_file_replace (drives)");
  }
  if (argc != 1) {
    std::printf("usage: tst_windows_file_replace [FULL_DRIVE READ_ONLY_DRIVE]\n");
    return 2;
  }
  const fs::path root = NewWorkFolder();
  FolderRows(root);
  ChangeDirectory(Narrow(root.parent_path().wstring()));
  std::error_code removal;
  if (FailureCount() == 0 && fs::remove_all(root, removal) == static_cast<std::uintmax_t>(-1)) {
    std::printf("note: the work folder %s stays: %s\n", Narrow(root.wstring()).c_str(),
                removal.message().c_str());
  }
  return Result("tst_windows_file_replace");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 5 && std::wstring(argv[1]) == L"--hold") return HoldFile(argv[2], argv[3], argv[4]);
  try {
    return RunRows(argc, argv);
  } catch (const std::exception& error) {
    std::printf("tst_windows_file_replace: stopped: %s\n", error.what());
    return 1;
  }
}
