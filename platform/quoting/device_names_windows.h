// Windows: the names that open a device instead of a file. Windows takes a name whose part before
// the first dot, trailing spaces dropped, is a device's (CON, NUL, COM1, ...) as that device in
// every folder, whatever follows, so "nul.pce" and "CON .iso" open no file of a folder at all.
#pragma once

#include <optional>
#include <string>

namespace kobalnch {

// The device that `fileName` (its last part, after any '\' or '/') names, as written in it: CON,
// PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, COM and LPT with a superscript 1, 2 or 3, CONIN$
// or CONOUT$, in any case of their letters. None for the name of a file.
std::optional<std::string> DeviceNamedBy(const std::string& fileName);

}  // namespace kobalnch
