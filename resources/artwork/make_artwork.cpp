// Writes every picture of the program as a PNG file into the directory given as the one
// argument (normally resources/images). Run through the build target kobalnch_artwork.
#include "pictures.h"

#include <QDir>
#include <QImageWriter>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  const QDir output(QString::fromLocal8Bit(argv[1]));
  if (!output.exists() && !QDir().mkpath(output.path())) {
    std::fprintf(stderr, "cannot create directory %s\n", argv[1]);
    return 1;
  }
  try {
    for (const auto& picture : kobalnch::artwork::AllPictures()) {
      QImage image = picture.make();
      // Fixed resolution and no text chunks, so that every run writes the same bytes.
      image.setDotsPerMeterX(3780);  // 96 pixels per inch
      image.setDotsPerMeterY(3780);
      QImageWriter writer(output.filePath(picture.fileName), "png");
      writer.setQuality(0);  // for PNG: the strongest compression
      if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(writer.fileName()),
                     qPrintable(writer.errorString()));
        return 1;
      }
      std::printf("%s %dx%d\n", qPrintable(writer.fileName()), image.width(), image.height());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cannot draw the pictures: %s\n", error.what());
    return 1;
  }
  return 0;
}
