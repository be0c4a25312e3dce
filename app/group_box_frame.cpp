#include "app/group_box_frame.h"

#include <qdrawutil.h>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QStyleOption>

namespace kobalnch {

namespace {

const char kFusionFramePicture[] = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr int kFusionTopMargin = 3;
constexpr int kFusionPictureBorder = 6;

}  // namespace

bool GroupBoxFrame::DrawsFor(const QStyle& style) {
  return qstrcmp(style.metaObject()->className(), "QFusionStyle") == 0;
}

void GroupBoxFrame::Draw(const QStyle& style, const QStyleOption& option, QPainter& painter,
                         const QWidget* widget) {
  if (picture_.isNull()) {
    QImageReader reader(QString::fromLatin1(kFusionFramePicture), "png");
    reader.setAutoDetectImageFormat(false);
    picture_ = QPixmap::fromImage(reader.read());
  }
  // Fusion leaves room above the frame for the title, or only its margin where the box has
  // neither a title nor a check box.
  int topMargin = kFusionTopMargin;
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  if (box == nullptr || box->isCheckable() || !box->title().isEmpty()) {
    topMargin +=
        qMax(style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), option.fontMetrics.height());
  }
  const QMargins border(kFusionPictureBorder, kFusionPictureBorder, kFusionPictureBorder,
                        kFusionPictureBorder);
  qDrawBorderPixmap(&painter, option.rect.adjusted(0, topMargin, 0, 0), border, picture_);
}

}  // namespace kobalnch
