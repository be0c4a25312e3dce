/*
 * A picture is found in the resources by name, checked, wrapped as an image over the stored bytes
 * and turned into a pixmap; icons are built from such pixmaps.
 */
#include "resources/stored_pictures.h"

#include <QImage>
#include <QResource>

namespace kobalnch {

namespace {

constexpr qsizetype kHeaderSize = 12;

// Shifts give the same number whatever the machine's byte order: 64, 1, 0, 0 gives 320.
quint32 Number(const uchar* bytes) {
  return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
         quint32(bytes[3]) << 24;
}

}  // namespace

QPixmap StoredPixmap(QStringView name) {
  // Stored uncompressed, so the pixels are read where they lie in the program file.
  const QResource stored(QStringLiteral(":/kobalnch/stored/%1.picture").arg(name));
  if (!stored.isValid() || stored.compressionAlgorithm() != QResource::NoCompression ||
      stored.size() < kHeaderSize) {
    return {};
  }
  const uchar* bytes = stored.data();
  const int width = int(Number(bytes)), height = int(Number(bytes + 4));
  const auto format = QImage::Format(Number(bytes + 8));
  // The header must account for every byte: 18 x 18 needs 12 + 1296 = 1308.
  if (stored.size() != kHeaderSize + qsizetype(width) * height * 4) return {};
  const QImage picture(bytes + kHeaderSize, width, height, width * 4, format);
  return QPixmap::fromImage(picture);
}

QIcon StoredIcon(QStringView name, QStringView disabledName) {
  QIcon icon(StoredPixmap(name));
  if (!disabledName.isEmpty()) icon.addPixmap(StoredPixmap(disabledName), QIcon::Disabled);
  return icon;
}

}  // namespace kobalnch
