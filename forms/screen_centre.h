// Placing a window at the centre of its screen, as a form placed at the screen centre opens.
#pragma once

class QWidget;

namespace kobalnch {

// Moves the window (with its frame, where the window system has told it) to the centre of the
// screen it is on.
void CentreOnScreen(QWidget& window);

}  // namespace kobalnch
