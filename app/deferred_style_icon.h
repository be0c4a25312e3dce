// A standard icon of the style that is read only when it is first drawn. The menu bar asks the
// style for its extension arrow when it is made, and the style reads that arrow, in several
// sizes, from picture files that stay in memory; the arrow shows only when the menus do not fit,
// which the main window's never do.
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPointer>
#include <QStyle>

namespace kobalnch {

class DeferredStyleIcon : public QIconEngine {
 public:
  DeferredStyleIcon(const QStyle* style, QStyle::StandardPixmap which);

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override;
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
  QString key() const override;
  QIconEngine* clone() const override;
  bool isNull() override;

 private:
  const QIcon& icon();

  QPointer<const QStyle> style_;
  QStyle::StandardPixmap which_;
  bool read_ = false;
  QIcon icon_;
};

}  // namespace kobalnch
