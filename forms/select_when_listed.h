// Selecting a game in the file list once the list shows the game's folder.
#pragma once

#include <string>

namespace kobalnch {

class TFileListBox;

// Selects `name` in `list` once it lists `folder`: at once when it shows it already, else when
// the reading under way has come (a reading of another folder selects nothing).
void SelectWhenListed(TFileListBox& list, const std::string& folder, const std::string& name);

}  // namespace kobalnch
