// Where the program starts when a folder or a game image is given on its command line: the
// folder becomes the current directory, and a game image is listed and selected in its mode.
#pragma once

#include <string>

#include "launch/launch_options.h"

namespace kobalnch {

class TForm1;

// Where the program starts: the folder that becomes the current directory, and, for a game
// image, its name in that folder and the CD emulation mode whose mask lists it.
struct StartPlace {
  std::string folder;
  std::string gameFile;  // empty for a folder
  TCdEmulation mode = ceNone;
};

// The start place for a path given on the command line. Raises std::runtime_error with a message
// that names the path when it does not exist, or is neither a folder nor a game image that one
// of the masks lists.
StartPlace StartPlaceFor(const std::string& path);

// Makes the folder the current directory; raises std::runtime_error naming it when the system
// refuses.
void EnterStartFolder(const StartPlace& place);

// The start place for `path` with its folder entered; for an empty path (none given), the
// current directory as it is, with nothing selected.
StartPlace EnterStartPlace(const std::string& path);

// Sets the window's CD emulation mode to the place's mode; call before the window is shown, so
// that the file list is read once, with that mode's mask.
void ApplyStartMode(TForm1& form, const StartPlace& place);

// Sets the window's CD emulation mode to the place's mode, whichever mode it has now, and lists
// that mode's images (a game image dropped onto the window).
void ShowStartMode(TForm1& form, const StartPlace& place);

// Has the window select the place's game file in its start folder's first reading, so that a
// Run launches it (also before that reading has come). Call before the window is shown.
void SelectStartFile(TForm1& form, const StartPlace& place);

}  // namespace kobalnch
