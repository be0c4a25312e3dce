#include "app/deferred_style_icon.h"

namespace kobalnch {

DeferredStyleIcon::DeferredStyleIcon(const QStyle* style, QStyle::StandardPixmap which)
    : style_(style), which_(which) {}

const QIcon& DeferredStyleIcon::icon() {
  if (!read_) {
    read_ = true;
    if (style_ != nullptr) icon_ = style_->standardIcon(which_);
  }
  return icon_;
}

void DeferredStyleIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                              QIcon::State state) {
  icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DeferredStyleIcon::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  return icon().actualSize(size, mode, state);
}

QPixmap DeferredStyleIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  return icon().pixmap(size, mode, state);
}

QPixmap DeferredStyleIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                        qreal scale) {
  return icon().pixmap(size, scale, mode, state);
}

QList<QSize> DeferredStyleIcon::availableSizes(QIcon::Mode mode, QIcon::State state) {
  return icon().availableSizes(mode, state);
}

QString DeferredStyleIcon::key() const { return QStringLiteral("DeferredStyleIcon"); }

QIconEngine* DeferredStyleIcon::clone() const { return new DeferredStyleIcon(style_, which_); }

// Before it is read, the icon counts as there: the style has a picture for every standard
// icon it is asked for here.
bool DeferredStyleIcon::isNull() { return read_ && icon_.isNull(); }

}  // namespace kobalnch
