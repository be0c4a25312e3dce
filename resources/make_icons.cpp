// Writes the program icon into a hicolor icon theme tree: OUTPUT/hicolor/NxN/apps/kobalnch.png
// for every size the desktop asks for, scaled from the 32 x 32 picture. Larger sizes repeat
// whole pixels (nearest neighbour), so the pixel art stays sharp; smaller ones average them.
//
// Usage: kobalnch_make_icons ICON_32x32.png OUTPUT_DIRECTORY
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ICON_32x32.png OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  const QImage icon(QString::fromLocal8Bit(argv[1]));
  if (icon.isNull() || icon.size() != QSize(32, 32)) {
    std::fprintf(stderr, "%s: %s is not a 32 x 32 picture\n", argv[0], argv[1]);
    return 1;
  }
  const QImage source = icon.convertToFormat(QImage::Format_ARGB32);
  const QString output = QString::fromLocal8Bit(argv[2]);
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const Qt::TransformationMode mode =
        size >= source.width() ? Qt::FastTransformation : Qt::SmoothTransformation;
    const QImage scaled = source.scaled(size, size, Qt::IgnoreAspectRatio, mode);
    const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(output).arg(size);
    const QString file = folder + QStringLiteral("/kobalnch.png");
    if (!QDir().mkpath(folder) || !scaled.save(file, "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
      return 1;
    }
  }
  return 0;
}
