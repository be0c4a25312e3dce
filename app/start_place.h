// Where the program starts when a folder or a game image is given on its command line: the
// folder becomes the current directory, and a game image is listed and selected in its mode.
#pragma once

#include <chrono>
#include <ostream>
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

// How long the start waits for a start path's volume: a line on the terminal tells after
// `tell`; past `giveUp` the program starts in the current directory, with the start path left.
struct StartPatience {
  std::chrono::milliseconds tell{500};
  std::chrono::milliseconds giveUp{5000};
};

// EnterStartPlace on a thread of its own, so that a start path on a volume that does not
// answer never keeps the window from coming: waits as `patience` says, telling `terminal`.
// Raises what EnterStartPlace raises when the answer comes in time.
StartPlace EnterStartPlaceWaiting(const std::string& path, std::ostream& terminal,
                                  StartPatience patience = {});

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
