// The About box's banner: the creature jumping for coins in a side-scrolling stage, with the
// title in the sky. The About box cuts the banner off at 453 x 57, so the last columns and rows
// hold only sky and ground.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "creature.h"
#include "lettering.h"
#include "pictures.h"

namespace kobalnch::artwork {
namespace {

constexpr int kWidth = 468;
constexpr int kHeight = 60;
constexpr double kGround = 46;

void DrawCloud(QPainter& painter, QPointF at) {
  painter.setBrush(QColor(255, 255, 255));
  painter.drawEllipse(at, 12, 6);
  painter.drawEllipse(at + QPointF(-10, 2), 8, 5);
  painter.drawEllipse(at + QPointF(11, 2), 9, 5);
  painter.drawEllipse(at + QPointF(2, -4), 7, 5);
}

void DrawBackground(QPainter& painter) {
  QLinearGradient sky(0, 0, 0, kGround);
  sky.setColorAt(0.0, QColor(64, 120, 248));
  sky.setColorAt(1.0, QColor(176, 220, 255));
  painter.fillRect(QRectF(0, 0, kWidth, kGround), sky);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (QPointF at : {QPointF(150, 12), QPointF(232, 8), QPointF(352, 14), QPointF(440, 9)}) {
    DrawCloud(painter, at);
  }
  // Two rows of rounded hills, the far ones paler.
  painter.setBrush(QColor(132, 204, 140));
  for (double x = -10; x < kWidth; x += 70) painter.drawEllipse(QPointF(x, kGround), 40, 18);
  painter.setBrush(QColor(64, 164, 80));
  for (double x = 25; x < kWidth; x += 90) painter.drawEllipse(QPointF(x, kGround + 2), 30, 12);
  painter.restore();
}

void DrawGround(QPainter& painter) {
  painter.fillRect(QRectF(0, kGround, kWidth, kHeight - kGround), QColor(176, 100, 40));
  for (int row = 0; kGround + 4 + row * 5 < kHeight; ++row) {
    const double y = kGround + 4 + row * 5;
    painter.fillRect(QRectF(0, y, kWidth, 1), QColor(120, 60, 20));
    for (double x = (row % 2) * 6; x < kWidth; x += 12) {
      painter.fillRect(QRectF(x, y, 1, 5), QColor(120, 60, 20));
    }
  }
  painter.fillRect(QRectF(0, kGround, kWidth, 3), QColor(56, 184, 56));
  painter.fillRect(QRectF(0, kGround, kWidth, 1), QColor(160, 240, 120));
}

void DrawBrick(QPainter& painter, QRectF brick) {
  painter.fillRect(brick, QColor(40, 16, 0));
  painter.fillRect(brick.adjusted(1, 1, -1, -1), QColor(200, 96, 40));
  painter.fillRect(QRectF(brick.left() + 1, brick.top() + 1, brick.width() - 2, 1),
                   QColor(248, 168, 104));
  painter.fillRect(QRectF(brick.left() + 1, brick.center().y(), brick.width() - 2, 1),
                   QColor(96, 40, 0));
}

void DrawPrizeBlock(QPainter& painter, QRectF block) {
  painter.fillRect(block, QColor(40, 16, 0));
  painter.fillRect(block.adjusted(1, 1, -1, -1), QColor(252, 188, 32));
  painter.fillRect(QRectF(block.left() + 1, block.top() + 1, block.width() - 2, 1),
                   QColor(255, 240, 160));
  DrawPlainText(painter, "!", block.topLeft() + QPointF(5, 2), 1.5, QColor(160, 64, 0),
                QColor(255, 240, 160));
}

void DrawCoin(QPainter& painter, QPointF at) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(160, 96, 0), 1));
  painter.setBrush(QColor(255, 216, 40));
  painter.drawEllipse(at, 3, 4.5);
  painter.setPen(QPen(QColor(255, 250, 200), 1));
  painter.drawLine(at + QPointF(0, -2), at + QPointF(0, 2));
  painter.restore();
}

// A grumpy purple blob patrolling the ground.
void DrawBlob(QPainter& painter, QPointF feet) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 0, 64), 1.2));
  painter.setBrush(QColor(152, 64, 208));
  QPainterPath dome(feet + QPointF(-9, 0));
  dome.cubicTo(feet + QPointF(-9, -15), feet + QPointF(9, -15), feet + QPointF(9, 0));
  dome.closeSubpath();
  painter.drawPath(dome);
  painter.setBrush(Qt::white);
  painter.drawEllipse(feet + QPointF(-3.5, -6), 2.5, 3);
  painter.drawEllipse(feet + QPointF(3.5, -6), 2.5, 3);
  painter.setBrush(QColor(20, 0, 30));
  painter.drawEllipse(feet + QPointF(-4.3, -5.5), 1, 1.3);
  painter.drawEllipse(feet + QPointF(2.7, -5.5), 1, 1.3);
  painter.drawLine(feet + QPointF(-6, -10), feet + QPointF(-2, -8.5));  // angry brows
  painter.drawLine(feet + QPointF(6, -10), feet + QPointF(2, -8.5));
  painter.restore();
}

}  // namespace

QImage MakeBanner() {
  QImage banner(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&banner);
  DrawBackground(painter);
  DrawGround(painter);

  DrawShinyText(painter, "Ko-Ba!", QPointF(10, 10), 4);
  DrawPlainText(painter, "FRONT END", QPointF(20, 44), 1, QColor(255, 255, 255),
                QColor(40, 40, 96));

  for (int i = 0; i < 4; ++i) DrawBrick(painter, QRectF(262 + i * 12, 20, 12, 10));
  DrawPrizeBlock(painter, QRectF(310, 18, 13, 13));
  for (double x : {270.0, 282.0, 294.0}) DrawCoin(painter, QPointF(x, 12));
  for (double x : {196.0, 208.0, 220.0}) DrawCoin(painter, QPointF(x, 38));

  DrawCreature(painter, QRectF(222, 2, 34, 34), CreaturePose::kJumping);
  DrawBlob(painter, QPointF(392, kGround));
  painter.end();
  return banner;
}

}  // namespace kobalnch::artwork
