#include "creature.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace kobalnch::artwork {
namespace {

// The creature is designed in a 100 x 100 square; DrawCreature maps that square onto its box.
constexpr double kDesignSize = 100.0;

const QColor kOutline(70, 0, 0);
const QColor kFoot(165, 20, 20);
const QColor kHorn(255, 214, 64);
const QColor kMouth(95, 0, 25);
const QColor kTongue(255, 120, 130);
const QColor kEyeWhite(255, 255, 255);
const QColor kPupil(10, 10, 30);
const QColor kShine(255, 225, 215);

struct PoseGeometry {
  double lean;       // degrees the head-and-body leans, clockwise
  QPointF body;      // centre of the body
  QSizeF bodyRadii;  // half width and half height of the body
  QPointF backFoot;  // centres of the feet
  QPointF frontFoot;
  QPointF gaze;  // where the pupils sit inside the eyes, from their centres
};

PoseGeometry GeometryFor(CreaturePose pose) {
  switch (pose) {
    case CreaturePose::kRunning:
      return {10, {50, 54}, {37, 33}, {22, 86}, {76, 91}, {3.5, 1}};
    case CreaturePose::kJumping:
      return {0, {50, 50}, {33, 37}, {37, 88}, {63, 88}, {0, -3.5}};
    case CreaturePose::kStanding:
      break;
  }
  return {0, {50, 56}, {38, 34}, {34, 92}, {66, 92}, {0, 2}};
}

void DrawFoot(QPainter& painter, QPointF centre) {
  painter.setBrush(kFoot);
  painter.drawEllipse(centre, 13, 7.5);
}

void DrawHorns(QPainter& painter, const PoseGeometry& g) {
  const double top = g.body.y() - g.bodyRadii.height();
  painter.setBrush(kHorn);
  painter.drawPolygon(QPolygonF{
      {g.body.x() - 24, top + 9}, {g.body.x() - 27, top - 15}, {g.body.x() - 9, top + 2}});
  painter.drawPolygon(QPolygonF{
      {g.body.x() + 9, top + 2}, {g.body.x() + 27, top - 15}, {g.body.x() + 24, top + 9}});
}

void DrawBody(QPainter& painter, const PoseGeometry& g) {
  QRadialGradient skin(g.body - QPointF(12, 16), 58);
  skin.setColorAt(0.0, QColor(255, 150, 125));
  skin.setColorAt(0.4, QColor(238, 42, 32));
  skin.setColorAt(1.0, QColor(140, 0, 0));
  painter.setBrush(skin);
  painter.drawEllipse(g.body, g.bodyRadii.width(), g.bodyRadii.height());

  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kShine);
  painter.translate(g.body + QPointF(-22, -20));
  painter.rotate(-35);
  painter.drawEllipse(QPointF(0, 0), 7, 3.5);
  painter.restore();
}

void DrawEyes(QPainter& painter, const PoseGeometry& g) {
  for (double side : {-1.0, 1.0}) {
    const QPointF eye = g.body + QPointF(side * 12, -8);
    painter.save();
    painter.setPen(QPen(kOutline, 2.4));
    painter.setBrush(kEyeWhite);
    painter.drawEllipse(eye, 11, 13);
    painter.restore();

    const QPointF pupil = eye + g.gaze;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPupil);
    painter.drawEllipse(pupil, 6.5, 7.5);
    painter.setBrush(kEyeWhite);
    painter.drawEllipse(pupil + QPointF(-2.5, -3), 2.2, 2.2);
    painter.restore();
  }
}

void DrawMouth(QPainter& painter, const PoseGeometry& g) {
  const QPointF left = g.body + QPointF(-19, 9);
  const QPointF right = g.body + QPointF(19, 9);
  QPainterPath mouth(left);
  mouth.quadTo(g.body + QPointF(0, 14), right);
  mouth.quadTo(g.body + QPointF(0, 40), left);
  painter.setBrush(kMouth);
  painter.drawPath(mouth);

  painter.save();
  painter.setClipPath(mouth);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kTongue);
  painter.drawEllipse(g.body + QPointF(0, 25), 9, 5);
  painter.setBrush(kEyeWhite);
  for (double side : {-1.0, 1.0}) {
    const QPointF root = g.body + QPointF(side * 9, 11);
    painter.drawPolygon(
        QPolygonF{root + QPointF(-3.5, 0), root + QPointF(3.5, 0), root + QPointF(0, 7)});
  }
  painter.restore();
}

}  // namespace

void DrawCreature(QPainter& painter, const QRectF& box, CreaturePose pose) {
  const PoseGeometry g = GeometryFor(pose);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.topLeft());
  painter.scale(box.width() / kDesignSize, box.height() / kDesignSize);
  painter.setPen(QPen(kOutline, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

  DrawFoot(painter, g.backFoot);
  painter.save();
  painter.translate(g.body);
  painter.rotate(g.lean);
  painter.translate(-g.body);
  DrawHorns(painter, g);
  DrawBody(painter, g);
  DrawEyes(painter, g);
  DrawMouth(painter, g);
  painter.restore();
  DrawFoot(painter, g.frontFoot);

  painter.restore();
}

}  // namespace kobalnch::artwork
