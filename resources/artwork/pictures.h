// Every picture of the program, each made by one function in the final size and colour depth.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace kobalnch::artwork {

// The program icon: 32 x 32, at most 16 colours, the red creature on black.
QImage MakeMainIcon();
// The main window's picture: 320 x 200, at most 256 colours, the "Ko-Ba!" logo.
QImage MakeLogo();
// The same picture as the main window shows it: stretched to its place of 409 x 273 by whole
// pixels (each pixel of the picture repeated over one or two rows and columns, none blended),
// so it keeps its 256 colours and is drawn as stored.
QImage MakeLogoStretched();
// `picture`, an indexed one, stretched to `size` by whole pixels.
QImage StretchByWholePixels(const QImage& picture, QSize size);
// The Run button's glyph: 40 x 39, true colour, the creature running.
QImage MakeRunGlyph();
// The About box's banner: 468 x 60, true colour, a game scene. The About box shows only its
// first 453 columns and 57 rows, so nothing essential lies beyond them.
QImage MakeBanner();
// The OK button's glyph, a green check mark, 18 x 18, and its greyed form.
QImage MakeOkGlyph();
QImage MakeOkGlyphDisabled();
// The directory list's pictures, 16 x 16.
QImage MakeFolderOpen();
QImage MakeFolderClosed();
QImage MakeFolderCurrent();
// The drive selector's pictures, 16 x 16.
QImage MakeDriveFloppy();
QImage MakeDriveHard();
QImage MakeDriveNetwork();
QImage MakeDriveCdrom();
QImage MakeDriveRam();

struct PictureFile {
  QString fileName;  // name in resources/images/ and in the resource path :/kobalnch/
  std::function<QImage()> make;
};

// All pictures, in the order the generator writes them.
std::vector<PictureFile> AllPictures();

}  // namespace kobalnch::artwork
