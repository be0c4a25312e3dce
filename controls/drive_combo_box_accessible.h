// The drive selector as a screen reader reads it. Qt names a drop-down list on Linux by its
// current line alone; the drive selector is named by its accessible name (what it is), its
// current line is its value (which drive), and opening the list is its action.
#pragma once

namespace kobalnch {

// Makes every drive selector read so; called once per selector, it acts the first time only.
void InstallDriveComboBoxAccessible();

}  // namespace kobalnch
