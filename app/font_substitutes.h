// Stand-ins for the font faces the forms ask for: "System", "MS Sans Serif" and "Arial Black"
// exist on few systems today. Where a face is missing, the nearest face the system has stands
// in: a sans-serif of Arial's widths where there is one (so every caption fits its control as it
// did), else the system's sans-serif. The height and weight the form asks for stay.
#pragma once

#include <QString>
#include <QStringList>

namespace kobalnch {

// The faces named by the form definitions.
QStringList FormFontFaces();

// The face that stands in for missing ones on this system.
QString StandInFontFace();

// Registers the stand-in for every missing face with Qt's font matching. Needs the application
// object (the font database).
void InstallFontSubstitutes();

}  // namespace kobalnch
