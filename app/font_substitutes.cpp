#include "app/font_substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace kobalnch {

QStringList FormFontFaces() {
  return {QStringLiteral("System"), QStringLiteral("MS Sans Serif"), QStringLiteral("Arial Black")};
}

QString StandInFontFace() {
  // Faces with Arial's (and so nearly MS Sans Serif's) widths, nearest first.
  const QStringList sameWidths = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                  QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")};
  for (const QString& face : sameWidths) {
    if (QFontDatabase::hasFamily(face)) return face;
  }
  QFont sansSerif;
  sansSerif.setStyleHint(QFont::SansSerif);
  return QFontInfo(sansSerif).family();
}

void InstallFontSubstitutes() {
  const QString standIn = StandInFontFace();
  for (const QString& face : FormFontFaces()) {
    if (!QFontDatabase::hasFamily(face)) QFont::insertSubstitution(face, standIn);
  }
}

}  // namespace kobalnch
