#include "app/font_substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace kobalnch {

QStringList FormFontFaces() {
  return {QStringLiteral("System"), QStringLiteral("MS Sans Serif"), QStringLiteral("Arial Black")};
}

namespace {

// The installed families, looked up by name. (QFontDatabase::hasFamily would resolve every name
// through the system's font aliases, a slow search made for each face at start-up;
// bench/startup.sh measures it.)
class InstalledFamilies {
 public:
  InstalledFamilies() : families_(QFontDatabase::families()) {}
  bool has(const QString& face) const { return families_.contains(face, Qt::CaseInsensitive); }

 private:
  QStringList families_;
};

QString StandInFontFace(const InstalledFamilies& installed) {
  // Faces with Arial's (and so nearly MS Sans Serif's) widths, nearest first.
  const QStringList sameWidths = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                  QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")};
  for (const QString& face : sameWidths) {
    if (installed.has(face)) return face;
  }
  QFont sansSerif;
  sansSerif.setStyleHint(QFont::SansSerif);
  return QFontInfo(sansSerif).family();
}

}  // namespace

QString StandInFontFace() { return StandInFontFace(InstalledFamilies()); }

void InstallFontSubstitutes() {
  const InstalledFamilies installed;
  const QString standIn = StandInFontFace(installed);
  for (const QString& face : FormFontFaces()) {
    if (!installed.has(face)) QFont::insertSubstitution(face, standIn);
  }
}

}  // namespace kobalnch
