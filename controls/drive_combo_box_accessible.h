// The drive selector as a screen reader reads it. Qt names a drop-down list on Linux by its
// current line alone; the drive selector is named by its accessible name (what it is), and its
// current line (which drive) is its text and its value: Qt's bridge to the accessibility bus
// carries the text of any control but the value of none but sliders and the like. Like every
// drop-down list it holds the list of its lines, and opening that list is its action.
#pragma once

class QComboBox;

namespace kobalnch {

// Makes `box`, a drive selector, read so: its list of lines is named, and each change of its
// current line is told to the screen reader as a change of its text.
void ReadAsDriveSelector(QComboBox& box);

}  // namespace kobalnch
