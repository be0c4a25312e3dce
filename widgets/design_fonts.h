// Font heights of the form definitions. The .ui files give font sizes in points for a form laid
// out at 96 pixels per inch (10 pt for a 13-pixel character height, 8 pt for 11 pixels), since a
// .ui file cannot give pixels. The forms show those pixel heights on every screen, as they place
// every control in pixels.
#pragma once

#include <QFont>
#include <QList>
#include <QObject>

class QWidget;

namespace kobalnch {

// The pixel height of a point size at the forms' 96 pixels per inch, rounded as the class
// library rounds it.
int DesignPixelHeight(double pointSize);

// Gives `form` and every child with a font of its own the pixel height of its point size, and
// the installed stand-in of a missing face (see app/font_substitutes.h).
void UseDesignPixelFonts(QWidget& form);

// While it lives, gives `form` its pixel height and stand-in face the moment the form's own font
// is set, and makes that font the application's until it ends. Made around a form definition's
// setup, which sets the form's font before it makes any control: every control is then made with
// the font it shows, and the Command box lays out its empty page (in the application's font, as
// it is made) once, not once more for a font it never shows. Afterwards the application's font
// is the desktop's again, and follows the desktop's changes.
class DesignFontOnSet : public QObject {
 public:
  explicit DesignFontOnSet(QWidget& form);
  ~DesignFontOnSet() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& form_;
  const QFont applicationFont_;
  QList<QFont> converted_;
};

}  // namespace kobalnch
