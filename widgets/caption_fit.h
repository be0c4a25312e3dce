// Every caption of a form drawn whole, whatever faces the system has. The forms' controls have
// the widths their captions needed in the forms' own faces; the stand-in faces of Arial's widths
// keep them (app/font_substitutes.h), but a wider stand-in (a desktop with DejaVu Sans alone)
// would cut "No CD Emulation" and make the five video buttons all read "Video". A caption that
// does not fit its room gets its control's font a pixel smaller, step by step until it fits,
// for that control only; every other caption keeps the form's size.
#pragma once

#include <QString>

class QFont;
class QWidget;

namespace kobalnch {

// The room a control gives its caption, in pixels: the contents beside a radio button's or check
// box's indicator, the part of a bitmap button right of its glyph, else the whole width.
int CaptionRoom(const QWidget& control);

// The width that `caption` covers when drawn in `font`: its ink, from where it starts.
int CaptionInkWidth(const QFont& font, const QString& caption);

// Fits every caption of `form` (labels, buttons, group box titles) to its room. Call once the
// form's fonts are set (UseDesignPixelFonts) and its captions are in place.
void FitCaptions(QWidget& form);

}  // namespace kobalnch
