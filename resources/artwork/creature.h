// The program's mascot: a round red creature with two small horns, big eyes and a wide grin.
// The icon, the Run glyph, the logo and the banner all show it, so it is drawn in one place.
#pragma once

#include <QPainter>
#include <QRectF>

namespace kobalnch::artwork {

enum class CreaturePose {
  kStanding,  // facing the viewer, feet together
  kRunning,   // leaning right, one foot forward, one back
  kJumping,   // stretched upwards, feet tucked in, looking up
};

// Draws the creature into box (its bounding square, in the painter's coordinates).
void DrawCreature(QPainter& painter, const QRectF& box, CreaturePose pose);

}  // namespace kobalnch::artwork
