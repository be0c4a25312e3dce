#include "widgets/caption_face.h"

namespace kobalnch {

namespace {

// Today's light button face.
constexpr QColor kLightFace(240, 240, 240);

}  // namespace

QPalette WithCaptionFace(QPalette palette) {
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (palette.color(group, QPalette::Button).lightnessF() >= 0.5) continue;
    palette.setColor(group, QPalette::Button, kLightFace);
    if (group == QPalette::Disabled) continue;  // greyed texts keep the system's grey
    for (auto text : {QPalette::WindowText, QPalette::ButtonText}) {
      // A caption colour that the form fixes stays; only the system's gives way.
      if (!palette.isBrushSet(group, text)) palette.setColor(group, text, Qt::black);
    }
  }
  return palette;
}

}  // namespace kobalnch
