#include "widgets/design_fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kobalnch {

namespace {

constexpr double kDesignPixelsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

// The face that draws `face` here: the installed face registered to stand in for a missing one
// (by the application, once), so that the font system never searches for the missing face.
QString DrawnFace(const QString& face) {
  const QStringList standIns = QFont::substitutes(face);
  return standIns.isEmpty() ? face : standIns.first();
}

// A font still sized in points gets its pixel height, and a missing face its stand-in; one
// already converted (inherited from a form that has been) stays as it is. Equal fonts are one
// shared font, resolved once.
void ConvertFont(QWidget& widget, QList<QFont>& converted) {
  QFont font = widget.font();
  const QString face = DrawnFace(font.family());
  if (font.pointSizeF() <= 0 && face == font.family()) return;
  if (font.pointSizeF() > 0) font.setPixelSize(DesignPixelHeight(font.pointSizeF()));
  font.setFamily(face);
  const auto same = std::find(converted.begin(), converted.end(), font);
  if (same == converted.end()) {
    converted.append(font);
  } else {
    font = *same;
  }
  widget.setFont(font);
}

// Once the application's font has been set, Qt stops taking the desktop's font when the desktop's
// theme changes; this takes it instead, for the application's life.
class DesktopFontFollower : public QObject {
 public:
  static void InstallOnce() {
    if (qApp->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly) == nullptr) {
      new DesktopFontFollower();
    }
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ThemeChange) {
      const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
      if (QApplication::font() != desktop) QApplication::setFont(desktop);
    }
    return false;
  }

 private:
  static constexpr const char* kName = "kobalnch-desktop-font-follower";

  DesktopFontFollower() : QObject(qApp) {
    setObjectName(QLatin1String(kName));
    qApp->installEventFilter(this);
  }
};

}  // namespace

int DesignPixelHeight(double pointSize) {
  return static_cast<int>(std::lround(pointSize * kDesignPixelsPerInch / kPointsPerInch));
}

void UseDesignPixelFonts(QWidget& form) {
  QList<QFont> converted;
  ConvertFont(form, converted);  // first, so that children inheriting its size get pixels with it
  for (QWidget* child : form.findChildren<QWidget*>()) {
    if (child->testAttribute(Qt::WA_SetFont)) ConvertFont(*child, converted);
  }
}

DesignFontOnSet::DesignFontOnSet(QWidget& form)
    : form_(form), applicationFont_(QApplication::font()) {
  form.installEventFilter(this);
}

DesignFontOnSet::~DesignFontOnSet() {
  form_.removeEventFilter(this);
  if (QApplication::font() != applicationFont_) QApplication::setFont(applicationFont_);
}

bool DesignFontOnSet::eventFilter(QObject* watched, QEvent* event) {
  // Converting sets the font once more; that second change finds it converted and stops.
  if (watched == &form_ && event->type() == QEvent::FontChange) {
    ConvertFont(form_, converted_);
    DesktopFontFollower::InstallOnce();
    if (QApplication::font() != form_.font()) QApplication::setFont(form_.font());
  }
  return false;
}

}  // namespace kobalnch
