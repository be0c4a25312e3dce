// The options of one launch, read from the main window's controls and not kept afterwards.
#pragma once

#include <string>

namespace kobalnch {

// Which kind of game image is run.
enum TCdEmulation {
  ceNone,  // no CD emulation: a cartridge image
  ceIso,   // ISO emulation: a CD image file
  ceCd,    // CD emulation: a system card image
};

struct TLaunchOptions {
  TCdEmulation CdEmulation = ceNone;
  bool Sound = true;
  bool Eagle = false;
  bool Breakpoint = false;
  int VideoMode = 2;     // 0 to 4
  std::string FileName;  // the game file without its directory; may be empty
};

}  // namespace kobalnch
