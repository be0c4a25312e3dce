#include "forms/caption_face.h"

namespace kobalnch {

namespace {

// Today's light button face.
constexpr QColor kLightFace(240, 240, 240);

}  // namespace

QPalette WithCaptionFace(QPalette palette) {
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor system = palette.color(group, QPalette::Button);
    const bool light = system.lightnessF() >= 0.5;
    palette.setColor(group, QPalette::Window, light ? system : kLightFace);
    if (light) continue;
    palette.setColor(group, QPalette::Button, kLightFace);
    if (group == QPalette::Disabled) continue;  // greyed texts keep the system's grey
    palette.setColor(group, QPalette::WindowText, Qt::black);
    palette.setColor(group, QPalette::ButtonText, Qt::black);
  }
  return palette;
}

}  // namespace kobalnch
