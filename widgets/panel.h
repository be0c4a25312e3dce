// A panel as the forms show it: an optional single-line border, an outer and an inner
// bevel of one pixel each, and its colour, the button face, inside. Its children keep the
// positions the form definition gives them; nothing is laid out.
#pragma once

#include <QFrame>

namespace kobalnch {

class TPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(TPanelBevel bevelOuter READ bevelOuter WRITE setBevelOuter)
  Q_PROPERTY(TPanelBevel bevelInner READ bevelInner WRITE setBevelInner)
  Q_PROPERTY(TBorderStyle borderStyle READ borderStyle WRITE setBorderStyle)

 public:
  enum TPanelBevel { bvNone, bvLowered, bvRaised };
  Q_ENUM(TPanelBevel)
  enum TBorderStyle { bsNone, bsSingle };
  Q_ENUM(TBorderStyle)

  explicit TPanel(QWidget* parent = nullptr);

  TPanelBevel bevelOuter() const { return bevelOuter_; }
  void setBevelOuter(TPanelBevel bevel);
  TPanelBevel bevelInner() const { return bevelInner_; }
  void setBevelInner(TPanelBevel bevel);
  TBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TBorderStyle style);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPanelBevel bevelOuter_ = bvRaised;
  TPanelBevel bevelInner_ = bvNone;
  TBorderStyle borderStyle_ = bsNone;
};

}  // namespace kobalnch
