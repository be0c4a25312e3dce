// Font heights of the form definitions. The .ui files give font sizes in points for a form laid
// out at 96 pixels per inch (10 pt for a 13-pixel character height, 8 pt for 11 pixels), since a
// .ui file cannot give pixels. The forms show those pixel heights on every screen, as they place
// every control in pixels.
#pragma once

class QWidget;

namespace kobalnch {

// The pixel height of a point size at the forms' 96 pixels per inch, rounded as the class
// library rounds it.
int DesignPixelHeight(double pointSize);

// Gives `form` and every child with a font of its own the pixel height of its point size, and
// the installed stand-in of a missing face (see app/font_substitutes.h).
void UseDesignPixelFonts(QWidget& form);

}  // namespace kobalnch
