#include "pictures.h"

namespace kobalnch::artwork {

std::vector<PictureFile> AllPictures() {
  return {
      {QStringLiteral("mainicon.png"), MakeMainIcon},
      {QStringLiteral("logo.png"), MakeLogo},
      {QStringLiteral("logo-stretched.png"), MakeLogoStretched},
      {QStringLiteral("runglyph.png"), MakeRunGlyph},
      {QStringLiteral("banner.png"), MakeBanner},
      {QStringLiteral("bbok.png"), MakeOkGlyph},
      {QStringLiteral("bbok-disabled.png"), MakeOkGlyphDisabled},
      {QStringLiteral("folder-open.png"), MakeFolderOpen},
      {QStringLiteral("folder-closed.png"), MakeFolderClosed},
      {QStringLiteral("folder-current.png"), MakeFolderCurrent},
      {QStringLiteral("drive-floppy.png"), MakeDriveFloppy},
      {QStringLiteral("drive-hard.png"), MakeDriveHard},
      {QStringLiteral("drive-network.png"), MakeDriveNetwork},
      {QStringLiteral("drive-cdrom.png"), MakeDriveCdrom},
      {QStringLiteral("drive-ram.png"), MakeDriveRam},
  };
}

}  // namespace kobalnch::artwork
