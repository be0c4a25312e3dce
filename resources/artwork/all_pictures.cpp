#include "pictures.h"

namespace kobalnch::artwork {

std::vector<PictureFile> AllPictures() {
  return {
      {"mainicon.png", MakeMainIcon},
      {"logo.png", MakeLogo},
      {"logo-stretched.png", MakeLogoStretched},
      {"runglyph.png", MakeRunGlyph},
      {"banner.png", MakeBanner},
      {"bbok.png", MakeOkGlyph},
      {"bbok-disabled.png", MakeOkGlyphDisabled},
      {"folder-open.png", MakeFolderOpen},
      {"folder-closed.png", MakeFolderClosed},
      {"folder-current.png", MakeFolderCurrent},
      {"drive-floppy.png", MakeDriveFloppy},
      {"drive-hard.png", MakeDriveHard},
      {"drive-network.png", MakeDriveNetwork},
      {"drive-cdrom.png", MakeDriveCdrom},
      {"drive-ram.png", MakeDriveRam},
  };
}

}  // namespace kobalnch::artwork
