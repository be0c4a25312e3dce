// Which game files the browser lists for each kind of CD emulation.
#pragma once

#include "launch/launch_options.h"

namespace kobalnch {

// The file list's mask for a mode: cartridge images, CD images, or the seven system cards.
inline const char* FileMaskFor(TCdEmulation CdEmulation) {
  switch (CdEmulation) {
    case ceIso:
      return "*.iso";
    case ceCd:
      return "syscard3.pce;syscard2.pce;syscard1.pce;cdrom30.pce;cdrom20.pce;cdrom10.pce;"
             "cdcard.pce";
    case ceNone:
      break;
  }
  return "*.pce";
}

}  // namespace kobalnch
