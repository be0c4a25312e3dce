#include "widgets/panel.h"

#include <QAccessibleWidget>
#include <QPainter>

#include "widgets/caption_face.h"

namespace kobalnch {

namespace {

// One pixel of frame: the top and left edges in `topLeft`, the bottom and right edges in
// `bottomRight`; returns the rectangle inside it.
QRect DrawFrameLine(QPainter& painter, const QRect& rect, const QColor& topLeft,
                    const QColor& bottomRight) {
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
  return rect.adjusted(1, 1, -1, -1);
}

QRect DrawBevel(QPainter& painter, const QRect& rect, TPanel::TPanelBevel bevel,
                const QPalette& palette) {
  const QColor light = palette.color(QPalette::Light);
  const QColor shadow = palette.color(QPalette::Dark);
  switch (bevel) {
    case TPanel::bvLowered:
      return DrawFrameLine(painter, rect, shadow, light);
    case TPanel::bvRaised:
      return DrawFrameLine(painter, rect, light, shadow);
    case TPanel::bvNone:
      break;
  }
  return rect;
}

// A panel reads as a panel: as a frame, which it is to the toolkit, screen readers would take it
// for a window.
QAccessibleInterface* PanelFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("kobalnch::TPanel") || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  static const bool readAsPanels = (QAccessible::installFactory(&PanelFactory), true);
  (void)readAsPanels;
  // The panel's colour is the button face (a light one under a dark palette, for the fixed
  // captions); its children, which take their parent's colour, take this one (not the form's).
  QPalette colours = WithCaptionFace(palette());
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colours.setColor(group, QPalette::Window, colours.color(group, QPalette::Button));
  }
  setPalette(colours);
}

void TPanel::setBevelOuter(TPanelBevel bevel) {
  bevelOuter_ = bevel;
  update();
}

void TPanel::setBevelInner(TPanelBevel bevel) {
  bevelInner_ = bevel;
  update();
}

void TPanel::setBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  QRect inside = rect();
  if (borderStyle_ == bsSingle) {
    const QColor line = colours.color(QPalette::WindowText);
    inside = DrawFrameLine(painter, inside, line, line);
  }
  inside = DrawBevel(painter, inside, bevelOuter_, colours);
  inside = DrawBevel(painter, inside, bevelInner_, colours);
  painter.fillRect(inside, colours.color(QPalette::Window));
}

}  // namespace kobalnch
