// The characters of a name or line that the program treats apart from the rest: those the
// Command box does not keep inside one line, those that are no text at all, and those that a
// message shows by their code point, since shown as they are they would be invisible, look like
// a plain space or turn the message around.
#pragma once

namespace kobalnch {

// The C1 controls (NEXT LINE among them), the line and paragraph separators, and the two
// noncharacters U+FDD0 and U+FDD1, which the box's text document takes as frame marks.
bool BreaksTheCommandBox(char32_t point);

// The 66 noncharacters: U+FDD0 to U+FDEF and the last two code points of every plane.
bool IsNoncharacter(char32_t point);

// The format characters (Unicode general category Cf: the bidi controls, U+200B, U+FEFF among
// them), the spaces other than U+0020 (Zs) and the line and paragraph separators (Zl, Zp).
bool IsInvisibleOrSpaceLike(char32_t point);

}  // namespace kobalnch
