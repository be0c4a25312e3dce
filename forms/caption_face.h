// The button face under the forms' fixed caption colours. Those colours (navy, maroon, purple,
// green, black, ...) were chosen for a light face; under a dark desktop palette the system's
// face would swallow them, so there a light face takes its place, with black for the texts that
// take the system's colour on it.
#pragma once

#include <QPalette>

namespace kobalnch {

// `palette` with its button face and window colour made a face that the fixed captions stay
// readable on: the system's own when it is light, otherwise a light grey; when the face was
// replaced, the window and button texts become black to match it.
QPalette WithCaptionFace(QPalette palette);

}  // namespace kobalnch
