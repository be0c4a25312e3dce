// Fixtures for the file browser's tests: directory trees built from short descriptions, what
// the linked lists show, and running a check as an unprivileged user.
#pragma once

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QTest>

#include <filesystem>
#include <string>
#include <utility>

#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "platform/errors/error_classes.h"
#include "platform/errors/handler_failure.h"
#include "test_support.h"

namespace kobalnch::test {

// Creates the entries in `directory`: "name/" a directory, "name -> target" a symbolic link,
// "name|" a named pipe, anything else an empty ordinary file. Returns whether every entry was
// made.
[[nodiscard]] inline bool MakeEntries(const fs::path& directory, const QList<QByteArray>& entries) {
  for (const QByteArray& entry : entries) {
    const std::string text = entry.toStdString();
    const auto arrow = text.find(" -> ");
    if (arrow != std::string::npos) {
      fs::create_symlink(text.substr(arrow + 4), directory / text.substr(0, arrow));
    } else if (text.ends_with('/')) {
      fs::create_directories(directory / text.substr(0, text.size() - 1));
    } else if (text.ends_with('|')) {
      if (mkfifo((directory / text.substr(0, text.size() - 1)).c_str(), 0644) != 0) return false;
    } else {
      WriteBytes(directory / text, "");
      if (!fs::exists(directory / text)) return false;
    }
  }
  return true;
}

inline std::string Cwd() { return fs::current_path().string(); }

// The lines of a file list, as their bytes.
inline QList<QByteArray> Entries(const TFileListBox& list) {
  QList<QByteArray> entries;
  for (int row = 0; row < list.count(); ++row) {
    entries.append(QByteArray::fromStdString(list.entry(row)));
  }
  return entries;
}

// Both linked lists have shown their readings.
[[nodiscard]] inline bool BothRead(TDirectoryListBox& dirs, TFileListBox& files) {
  return WaitForReading(dirs) && WaitForReading(files);
}

// The folder shown, the folder listed and the current directory are all `directory`.
[[nodiscard]] inline bool AllIn(const TDirectoryListBox& dirs, const TFileListBox& files,
                                const std::string& directory) {
  return dirs.directory() == directory && files.directory() == directory && Cwd() == directory;
}

// The window still answers: a key moves the directory list's highlight, and the window paints.
[[nodiscard]] inline bool StillAnswers(QWidget& window, TDirectoryListBox& dirs) {
  QTest::keyClick(&dirs, Qt::Key_Home);
  const bool moved = dirs.currentIndex().row() == 0;
  QTest::keyClick(&dirs, Qt::Key_End);
  return moved && !window.grab().isNull();
}

// The threads of this process.
inline int ThreadCount() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return count;
}

// A directory list linked to a file list in one window, as in the main window; each test's
// browser adds what it needs (a drive list, a listing it holds) and places and shows them.
struct LinkedLists {
  QWidget window;
  TDirectoryListBox* dirs = new TDirectoryListBox(&window);
  TFileListBox* files = new TFileListBox(&window);

  LinkedLists() {
    dirs->setGeometry(0, 0, 300, 200);
    files->setGeometry(0, 210, 300, 200);
    dirs->setFileList(files);
    window.resize(300, 410);
  }
  // Waits until both lists have what the last change read.
  [[nodiscard]] bool read() { return BothRead(*dirs, *files); }
  [[nodiscard]] bool allIn(const std::string& directory) const {
    return AllIn(*dirs, *files, directory);
  }
  [[nodiscard]] bool answers() { return StillAnswers(window, *dirs); }
};

#ifdef UNPRIVILEGED_CHECK_PATH
// Runs the check `check` of unprivileged_check.cpp in `folder`, in a program of its own, as the
// unprivileged user "nobody" when the tests run as root (permissions do not stop root), as the
// current user otherwise; returns its exit code (0: the check holds), or -1 when it did not end
// normally.
inline int ExitCodeAsUnprivilegedUser(const char* check, const fs::path& folder) {
  const std::string program = UNPRIVILEGED_CHECK_PATH;
  const std::string where = folder.string();
  char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(check),
                             const_cast<char*>(where.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
#endif

// Lets the unprivileged user of ExitCodeAsUnprivilegedUser reach `directory`.
inline void OpenToEveryone(const fs::path& directory) {
  fs::permissions(directory, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
}

// Keeps what reaches the application's error report, for the test to read.
class CapturedErrors {
 public:
  static void Install() {
    SetErrorReport([](const std::exception& error) { message_ = error.what(); });
  }
  // The message of the last error reported, "" when none; forgets it.
  static std::string TakeMessage() { return std::exchange(message_, std::string()); }

 private:
  static inline std::string message_;
};

}  // namespace kobalnch::test

// QTEST_MAIN with the error report captured.
#define QTEST_ERROR_REPORT_MAIN(TestObject)    \
  int main(int argc, char** argv) {            \
    QApplication app(argc, argv);              \
    kobalnch::test::CapturedErrors::Install(); \
    app.setAttribute(Qt::AA_Use96Dpi, true);   \
    TestObject test;                           \
    QTEST_SET_MAIN_SOURCE_PATH                 \
    return QTest::qExec(&test, argc, argv);    \
  }
