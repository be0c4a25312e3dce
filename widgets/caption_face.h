// The button face under the forms' fixed caption colours. Those colours (navy, maroon, purple,
// green, black, ...) were chosen for a light face; under a dark desktop palette the system's
// face would swallow them, so there a light face takes its place, with black for the texts that
// take the system's colour on it.
#pragma once

#include <QPalette>

namespace kobalnch {

// `palette` unchanged when its button face is light; otherwise with a light grey face, and black
// window and button texts where the palette does not fix them.
QPalette WithCaptionFace(QPalette palette);

}  // namespace kobalnch
