// The folder a launch acts in: where go.Bat is written, where the emulator's local copy is
// looked for and where the command interpreter starts. It is the folder the window shows, held
// by the browser's own handle where the system has one, so that neither a rename nor a change
// of folder under way can move a Run elsewhere.
#pragma once

#include <memory>
#include <string>

namespace kobalnch {

class FolderDescriptor;

struct LaunchFolder {
  // The folder as the browser holds it; null where it is known by its path alone (before the
  // browser's first reading has come, or the current directory of a launch without a window).
  std::shared_ptr<const FolderDescriptor> held;
  // Its absolute path: what the user is told.
  std::string path;
};

// The process's current directory, by its path. Raises EInOutError when it cannot be read.
LaunchFolder CurrentLaunchFolder();

// `folder` held open where the system holds folders (POSIX: its path opened now, when it was
// known by its path alone), so that every later step of the launch acts in that same folder.
// Raises EInOutError with the system's message when it cannot be opened.
LaunchFolder HoldLaunchFolder(LaunchFolder folder);

}  // namespace kobalnch
