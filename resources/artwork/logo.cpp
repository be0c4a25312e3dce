// The main window's picture: the "Ko-Ba!" logo over a striped sunset and a grid floor, with the
// creature standing beside the invitation to press Run. The Command box covers the picture's
// bottom rows in the main window, so nothing that matters lies below row 185.
#include <QLinearGradient>
#include <QPainter>

#include "creature.h"
#include "lettering.h"
#include "pictures.h"
#include "quantize.h"

namespace kobalnch::artwork {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// The sky and sun end at this row and the floor starts at it, so moving it moves all three.
constexpr double kHorizon = 132;

void DrawSky(QPainter& painter) {
  QLinearGradient sky(0, 0, 0, kHorizon);
  sky.setColorAt(0.0, QColor(6, 4, 36));
  sky.setColorAt(0.6, QColor(56, 14, 96));
  sky.setColorAt(1.0, QColor(196, 40, 112));
  painter.fillRect(QRectF(0, 0, kWidth, kHorizon), sky);

  // Stars at fixed pseudo-random places (a linear congruential sequence), so every run agrees.
  unsigned seed = 20240601u;
  // The unsigned arithmetic wraps by design. The upper bits are taken because the low bits of such
  // a sequence repeat after short periods; next(6) gives 0 to 5.
  auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  // Each star takes four numbers in a fixed order: column, row, brightness and cross. One more or
  // one fewer call to next would change all the stars after it.
  for (int star = 0; star < 70; ++star) {
    const int x = static_cast<int>(next(kWidth));
    // Rows 0 to 101, which keeps the 30 rows above the horizon free of star centres.
    const int y = static_cast<int>(next(static_cast<unsigned>(kHorizon - 30)));
    // 120 to 255, the highest value a colour channel can take.
    const int brightness = 120 + static_cast<int>(next(136));
    painter.fillRect(x, y, 1, 1, QColor(brightness, brightness, 255));
    if (next(6) == 0) {  // a few bigger stars twinkle with a cross
      painter.fillRect(x - 1, y, 3, 1, QColor(brightness, brightness, 255, 140));
      painter.fillRect(x, y - 1, 1, 3, QColor(brightness, brightness, 255, 140));
    }
  }
}

void DrawSun(QPainter& painter) {
  const QPointF centre(kWidth / 2.0, kHorizon);
  const double radius = 74;
  QLinearGradient glow(0, kHorizon - radius, 0, kHorizon);
  glow.setColorAt(0.0, QColor(255, 236, 96));
  glow.setColorAt(1.0, QColor(255, 48, 128));
  painter.save();
  // The circle is centred on the horizon, so the clip leaves its upper half. The restore at the
  // end drops the clip, pen and brush before the floor is drawn.
  painter.setClipRect(QRectF(0, 0, kWidth, kHorizon));
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(centre, radius, radius);
  // Bands cut out of the lower half, growing towards the horizon.
  QLinearGradient sky(0, 0, 0, kHorizon);
  // These stops and the span repeat those in DrawSky, so the bands look like gaps with sky behind;
  // change both together. The sky's first stop is not needed, as the bands start at row 91.3,
  // below the 0.6 stop at 79.2.
  sky.setColorAt(0.6, QColor(56, 14, 96));
  sky.setColorAt(1.0, QColor(196, 40, 112));
  double top = kHorizon - radius * 0.55;
  // Tops fall at 91.3, 98.3, 106.3, 115.3 and 125.3 with heights 1 to 5; the next, 136.3, is past
  // the horizon. The strips of sun between bands stay 6 high.
  for (int band = 1; top < kHorizon; ++band) {
    painter.fillRect(QRectF(centre.x() - radius, top, 2 * radius, band), sky);
    top += 6 + band;
  }
  painter.restore();
}

void DrawFloor(QPainter& painter) {
  painter.fillRect(QRectF(0, kHorizon, kWidth, kHeight - kHorizon), QColor(28, 0, 52));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 64, 208), 1));
  for (int step = 0; step < 10; ++step) {
    // The square term widens the gaps towards the viewer: 133, 135.8, 140.2 and so on. Step 8
    // gives 200.2, so the loop stops after eight lines.
    const double y = kHorizon + 1 + step * step * 0.8 + step * 2;
    if (y >= kHeight) break;
    painter.drawLine(QPointF(0, y), QPointF(kWidth, y));
  }
  const QPointF vanishing(kWidth / 2.0, kHorizon);
  // The rays end far outside both sides of the picture, so that the shallow ones fill the floor's
  // corners near the horizon.
  for (int x = -480; x <= kWidth + 480; x += 48) {
    painter.drawLine(vanishing, QPointF(x, kHeight));
  }
  painter.setPen(QPen(QColor(255, 200, 240), 1));
  painter.drawLine(QPointF(0, kHorizon), QPointF(kWidth, kHorizon));
  painter.restore();
}

}  // namespace

// Drawn back to front. The new image starts with undefined pixels, which is fine because sky and
// floor together cover all of it.
QImage MakeLogo() {
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&picture);
  DrawSky(painter);
  DrawSun(painter);
  DrawFloor(painter);

  const double cell = 9;
  const char* const title = "Ko-Ba!";
  // Centred by halving the spare width, so measuring and drawing must use the same cell size.
  DrawShinyText(painter, title, QPointF((kWidth - BlockTextWidth(title, cell)) / 2, 22), cell);
  const char* const subtitle = "FRONT END";
  DrawPlainText(painter, subtitle, QPointF((kWidth - BlockTextWidth(subtitle, 3)) / 2, 100), 3,
                QColor(255, 255, 255), QColor(120, 0, 120));

  DrawCreature(painter, QRectF(16, 114, 66, 66), CreaturePose::kStanding);
  DrawPlainText(painter, "PRESS RUN BUTTON", QPointF(112, 160), 2, QColor(255, 244, 120),
                QColor(20, 0, 40));
  painter.end();
  return ToIndexed(picture, 256);
}

QImage StretchByWholePixels(const QImage& picture, QSize size) {
  QImage stretched(size, picture.format());
  // On an indexed picture setPixel takes a palette index, which must exist in the table, so the
  // table is set before the pixels.
  stretched.setColorTable(picture.colorTable());
  for (int y = 0; y < size.height(); ++y) {
    const int fromY = y * picture.height() / size.height();
    for (int x = 0; x < size.width(); ++x) {
      // Integer division picks the source column: from 320 to 409, columns 0 and 1 both take 0,
      // column 2 takes 1, and the last, 408, takes 319, still inside.
      stretched.setPixel(x, y, picture.pixelIndex(x * picture.width() / size.width(), fromY));
    }
  }
  return stretched;
}

QImage MakeLogoStretched() { return StretchByWholePixels(MakeLogo(), QSize(409, 273)); }

}  // namespace kobalnch::artwork
