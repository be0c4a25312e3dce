// Keyboard behaviour of one group of radio buttons, so that the keyboard alone picks one: only the
// checked button is the group's tab stop, and the arrow keys move to the previous or next button of
// the group (in the order given, round the end) and click it, so it becomes checked and its click
// handler runs. Which buttons exclude each other is Qt's auto-exclusive rule (same parent).
#pragma once

#include <QObject>

#include <vector>

class QRadioButton;

namespace kobalnch {

class RadioGroupKeys : public QObject {
  Q_OBJECT

 public:
  // The buttons in their tab order; the object lives as long as `owner`.
  RadioGroupKeys(std::vector<QRadioButton*> buttons, QObject* owner);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateTabStops();
  void moveBy(std::size_t from, int step);

  std::vector<QRadioButton*> buttons_;
};

}  // namespace kobalnch
