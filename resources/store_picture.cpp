// Build tool: stores a PNG picture in the form the program draws it, so that the program reads
// it without decoding and without the toolkit's search through its image plugins. The file holds
// the width, height and QImage format (each a little-endian 32-bit number), then the pixels,
// 32 bits each, row after row. An indexed picture is stored as the true-colour pixels it draws.
//
//   kobalnch_store_picture IN.png OUT.picture
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN.png OUT.picture\n", argv[0]);
    return 2;
  }
  QImage picture(QString::fromLocal8Bit(argv[1]));
  if (picture.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32) {
    picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32);
  }
  QByteArray bytes;
  for (const quint32 value :
       {quint32(picture.width()), quint32(picture.height()), quint32(picture.format())}) {
    for (int shift = 0; shift < 32; shift += 8) bytes.append(char((value >> shift) & 0xff));
  }
  for (int y = 0; y < picture.height(); ++y) {
    bytes.append(reinterpret_cast<const char*>(picture.constScanLine(y)), picture.width() * 4);
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
