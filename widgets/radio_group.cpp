/*
 * Filters the key presses of a set of radio buttons and turns an arrow key into a click on the
 * neighbour. The toggled signals that follow run updateTabStops, so the tab stop moves with the
 * check mark.
 */
#include "widgets/radio_group.h"

#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

namespace kobalnch {

RadioGroupKeys::RadioGroupKeys(std::vector<QRadioButton*> buttons, QObject* owner)
    : QObject(owner), buttons_(std::move(buttons)) {
  for (QRadioButton* button : buttons_) {
    button->installEventFilter(this);
    connect(button, &QRadioButton::toggled, this, &RadioGroupKeys::updateTabStops);
  }
  // States set before the connection raise no signal, so the first tab stop is set here.
  updateTabStops();
}

void RadioGroupKeys::updateTabStops() {
  for (QRadioButton* button : buttons_) {
    // An unchecked button still takes the focus when clicked, but Tab passes it by.
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

bool RadioGroupKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & ~Qt::KeypadModifier) return false;
  int step = 0;
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      step = -1;
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      step = 1;
      break;
    default:
      return false;
  }
  const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
  if (at == buttons_.end()) return false;
  moveBy(static_cast<std::size_t>(at - buttons_.begin()), step);
  // Consumes the key, so that the button's own arrow handling does not move a second time.
  return true;
}

void RadioGroupKeys::moveBy(std::size_t from, int step) {
  const auto count = static_cast<int>(buttons_.size());
  // Adding the count keeps the sum from going negative: of 3 buttons, -1 from 0 gives 2 % 3 = 2.
  const int to = (static_cast<int>(from) + step + count) % count;
  QRadioButton* next = buttons_[static_cast<std::size_t>(to)];
  next->setFocus(Qt::OtherFocusReason);
  next->click();
}

}  // namespace kobalnch
