// The file browser's small pictures: folders for the directory list, drive types for the drive
// selector. Drawn as pixel grids because at 16 x 16 every pixel is placed by hand.
#include <QtMath>

#include "pictures.h"
#include "pixel_grid.h"

namespace kobalnch::artwork {
namespace {

const QColor kBlackLine(0, 0, 0);

// The open folder's shape, shared by the plain open folder and the current directory's picture.
QImage OpenFolder(const GridPalette& palette) {
  return ImageFromGrid(16, 16,
                       {
                           "................",
                           "................",
                           ".KKKKK..........",
                           "KyyyyyK.........",
                           "KyyyyyyKKKKKKK..",
                           "KyyyyyyyyyyyyK..",
                           "KyyKKKKKKKKKKKKK",
                           "KyKWWWWWWWWWWWWK",
                           "KyKYYYYYYYYYYYK.",
                           "KKWYYYYYYYYYYYK.",
                           "KKYYYYYYYYYYYK..",
                           "KWYYYYYYYYYYYK..",
                           "KYYYYYYYYYYYK...",
                           "KKKKKKKKKKKKK...",
                           "................",
                           "................",
                       },
                       palette);
}

const GridPalette kYellowFolder{
    {'K', QColor(96, 64, 0)},
    {'W', QColor(255, 246, 176)},
    {'Y', QColor(255, 206, 48)},
    {'y', QColor(214, 150, 20)},
};

// The drive box seen from above the front; L is the activity light.
const GridPalette kDriveBox{
    {'K', kBlackLine},
    {'W', QColor(232, 232, 232)},
    {'d', QColor(168, 168, 168)},
    {'D', QColor(112, 112, 112)},
    {'g', QColor(200, 200, 200)},
    {'s', QColor(72, 72, 72)},
    {'L', QColor(0, 230, 0)},
    {'n', QColor(0, 150, 255)},
};

}  // namespace

QImage MakeFolderOpen() { return OpenFolder(kYellowFolder); }

QImage MakeFolderCurrent() {
  // The same open folder in the program's red and orange, so the current line stands out.
  return OpenFolder({
      {'K', QColor(96, 0, 0)},
      {'W', QColor(255, 220, 170)},
      {'Y', QColor(255, 128, 32)},
      {'y', QColor(216, 40, 24)},
  });
}

QImage MakeFolderClosed() {
  return ImageFromGrid(16, 16,
                       {
                           "................",
                           "................",
                           ".KKKKK..........",
                           "KWWWWWK.........",
                           "KWYYYYWKKKKKKKK.",
                           "KWWWWWWWWWWWWWWK",
                           "KWYYYYYYYYYYYYyK",
                           "KWYYYYYYYYYYYYyK",
                           "KWYYYYYYYYYYYYyK",
                           "KWYYYYYYYYYYYYyK",
                           "KWYYYYYYYYYYYYyK",
                           "KWYYYYYYYYYYYYyK",
                           "KyyyyyyyyyyyyyyK",
                           "KKKKKKKKKKKKKKKK",
                           "................",
                           "................",
                       },
                       kYellowFolder);
}

QImage MakeDriveFloppy() {
  return ImageFromGrid(16, 16,
                       {
                           "................",
                           ".KKKKKKKKKKKKK..",
                           ".KBBsssssssBBBK.",
                           ".KBBsKKssssBBBK.",
                           ".KBBsKKssssBBBK.",
                           ".KBBsssssssBBBK.",
                           ".KBBBBBBBBBBBBK.",
                           ".KBWWWWWWWWWWBK.",
                           ".KBWllllllllWBK.",
                           ".KBWWWWWWWWWWBK.",
                           ".KBWllllllWWWBK.",
                           ".KBWWWWWWWWWWBK.",
                           ".KBWWWWWWWWWWBK.",
                           ".KBWWWWWWWWWWBK.",
                           ".KKKKKKKKKKKKKK.",
                           "................",
                       },
                       {
                           {'K', kBlackLine},
                           {'B', QColor(40, 64, 160)},
                           {'s', QColor(210, 214, 224)},
                           {'W', QColor(255, 255, 255)},
                           {'l', QColor(120, 140, 200)},
                       });
}

QImage MakeDriveHard() {
  return ImageFromGrid(16, 16,
                       {
                           "................",
                           "................",
                           "................",
                           "....KKKKKKKKKKKK",
                           "...KWWWWWWWWWWdK",
                           "..KWWWWWWWWWWdDK",
                           ".KKKKKKKKKKKKDDK",
                           ".KgggggggggggKDK",
                           ".KgggggggggggKDK",
                           ".KgLgssssssggKDK",
                           ".KgggggggggggKK.",
                           ".KKKKKKKKKKKKK..",
                           "................",
                           "................",
                           "................",
                           "................",
                       },
                       kDriveBox);
}

QImage MakeDriveNetwork() {
  return ImageFromGrid(16, 16,
                       {
                           "................",
                           "....KKKKKKKKKKKK",
                           "...KWWWWWWWWWWdK",
                           "..KWWWWWWWWWWdDK",
                           ".KKKKKKKKKKKKDDK",
                           ".KgggggggggggKDK",
                           ".KgLgssssssggKDK",
                           ".KgggggggggggKK.",
                           ".KKKKKKKKKKKKK..",
                           ".......KK.......",
                           ".......KK.......",
                           ".......KK.......",
                           "KKKKKKKKKKKKKKKK",
                           "nnnnnnnnnnnnnnnn",
                           "KKKKKKKKKKKKKKKK",
                           "................",
                       },
                       kDriveBox);
}

QImage MakeDriveRam() {
  return ImageFromGrid(16, 16,
                       {
                           "................",
                           "................",
                           "................",
                           "................",
                           "KKKKKKKKKKKKKKKK",
                           "KggggggggggggggK",
                           "KgcccgcccgcccggK",
                           "KgCCCgCCCgCCCggK",
                           "KgCCCgCCCgCCCggK",
                           "KggggggggggggggK",
                           "KKKKKKKKKKKKKKKK",
                           ".y.y.y.y.y.y.y..",
                           ".y.y.y.y.y.y.y..",
                           "................",
                           "................",
                           "................",
                       },
                       {
                           {'K', kBlackLine},
                           {'g', QColor(0, 150, 60)},
                           {'C', QColor(36, 36, 36)},
                           {'c', QColor(100, 100, 100)},
                           {'y', QColor(240, 190, 40)},
                       });
}

QImage MakeDriveCdrom() {
  // A disc is round, so it is computed rather than typed: silver with a rainbow sheen that turns
  // with the angle, a dark rim and a hole in the middle.
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const double centre = 7.5;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double dx = x - centre, dy = y - centre;
      const double distance = qSqrt(dx * dx + dy * dy);
      if (distance > 7.9 || distance < 1.5) continue;
      if (distance > 6.9 || distance < 2.5) {
        image.setPixelColor(x, y, distance < 2.5 ? QColor(96, 96, 104) : kBlackLine);
        continue;
      }
      const double angle = qAtan2(dy, dx);
      const int hue = static_cast<int>((angle + M_PI) / (2 * M_PI) * 720) % 360;
      const int saturation = static_cast<int>(70 + 60 * qCos(2 * angle));
      image.setPixelColor(x, y, QColor::fromHsv(hue, saturation, 235));
    }
  }
  return image;
}

}  // namespace kobalnch::artwork
