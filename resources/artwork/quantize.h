// Reduction of a true-colour picture to an indexed one with a palette of its own colours.
#pragma once

#include <QImage>

namespace kobalnch::artwork {

// Returns an Indexed8 image with at most maxColours palette entries, chosen by median cut over
// the colours of an opaque picture; each pixel takes the nearest entry (no dithering, so edges stay
// crisp). Deterministic: the same picture gives the same palette and pixels.
QImage ToIndexed(const QImage& picture, int maxColours);

}  // namespace kobalnch::artwork
