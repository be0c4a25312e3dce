// The browser's checks that need a user whom permissions stop, each run in a program of its own
// (a process that forks with threads may make none in the child): `unprivileged_check CHECK
// FOLDER` becomes the user "nobody" when started as root, makes FOLDER current, runs the check
// there and ends with its result, 0 when it holds. The folders are made by the test that starts
// it (browser_fixtures.h: ExitCodeAsUnprivilegedUser).
#include <grp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>

#include <cstring>

#include "browser_fixtures.h"
#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "platform/errors/error_classes.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// FOLDER/locked may not be entered: the directory list reports it and stays where it was.
int DeniedFolderIsReported(const fs::path& home) {
  TDirectoryListBox list;
  if (!WaitForReading(list)) return 5;
  list.setDirectory((home / "locked").string());
  if (!WaitForReading(list)) return 2;
  if (CapturedErrors::TakeMessage() != "File access denied") return 3;
  return list.directory() == home.string() && Cwd() == home.string() ? 0 : 4;
}

// FOLDER/locked may be entered, not read: the directory list enters it and lists no sub-folder.
int UnlistableFolderHasNoSubFolderLines(const fs::path& home) {
  TDirectoryListBox list;
  if (!WaitForReading(list)) return 6;
  try {
    list.setDirectory((home / "locked").string());
    if (!WaitForReading(list)) return 5;
  } catch (const Exception&) {
    return 2;
  }
  if (list.lineKind(list.count() - 1) != DirectoryLineKind::Current) return 3;
  return Cwd() == (home / "locked").string() ? 0 : 4;
}

// FOLDER holds one game, FOLDER/locked may be entered, not read: the file list enters it, empty.
int UnlistableFolderGivesEmptyFileList(const fs::path& home) {
  TFileListBox list;
  list.show();
  if (!WaitForReading(list) || list.count() != 1) return 6;
  try {
    list.setDirectory((home / "locked").string());
    if (!WaitForReading(list)) return 5;
  } catch (const Exception&) {
    return 2;
  }
  if (Cwd() != (home / "locked").string()) return 3;
  return list.count() == 0 ? 0 : 4;
}

// FOLDER holds one game and FOLDER/there: as a user who may run no more threads, the change to
// FOLDER/there cannot start, and says so at once.
int ChangeWithoutThreadIsReported(const fs::path& home) {
  TFileListBox list;
  list.show();
  if (!WaitForReading(list)) return 6;
  // The limit is lifted again before the end, where a sanitizer's leak checker makes a thread.
  rlimit before{};
  if (getrlimit(RLIMIT_NPROC, &before) != 0) return 2;
  rlimit none = before;
  none.rlim_cur = 1;
  if (setrlimit(RLIMIT_NPROC, &none) != 0) return 2;
  const auto change = [&] {
    try {
      list.setDirectory((home / "there").string());
    } catch (const EInOutError& error) {
      if (std::string(error.what()) != "I/O error 11") return 3;
      return !list.isReading() && list.directory() == home.string() && list.count() == 1 ? 0 : 4;
    }
    return 5;
  };
  const int result = change();
  return setrlimit(RLIMIT_NPROC, &before) == 0 ? result : 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything else runs: permissions do not stop root. (Dumpable again, so that the leak
  // checker of a sanitizer build may still inspect the process at its end.)
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0 ||
                         prctl(PR_SET_DUMPABLE, 1) != 0)) {
    return 120;
  }
  if (argc != 3) return 121;
  const char* check = argv[1];
  const fs::path home = argv[2];
  fs::current_path(home);
  QApplication app(argc, argv);
  CapturedErrors::Install();
  if (std::strcmp(check, "denied-folder") == 0) return DeniedFolderIsReported(home);
  if (std::strcmp(check, "unlistable-folder-lines") == 0)
    return UnlistableFolderHasNoSubFolderLines(home);
  if (std::strcmp(check, "unlistable-folder-files") == 0)
    return UnlistableFolderGivesEmptyFileList(home);
  if (std::strcmp(check, "change-without-thread") == 0) return ChangeWithoutThreadIsReported(home);
  return 122;
}
