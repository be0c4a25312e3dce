#include "controls/drive_combo_box_accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

#include <memory>

namespace kobalnch {

namespace {

class DriveComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit DriveComboBoxAccessible(QComboBox* box)
      : QAccessibleWidget(box, QAccessible::ComboBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return box()->currentText();
    if (kind == QAccessible::Name && box()->accessibleName().isEmpty()) {
      return box()->currentText();
    }
    return QAccessibleWidget::text(kind);
  }

  // The list of lines, as a stock drop-down list holds it.
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == box()->view() ? 0 : -1;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      box()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

  // The text: the current line, read-only, without a caret or a selection.
  QString text(int startOffset, int endOffset) const override {
    return box()->currentText().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return int(box()->currentText().size()); }
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

 private:
  QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* DriveComboBoxFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("kobalnch::TDriveComboBox")) return nullptr;
  auto* box = qobject_cast<QComboBox*>(object);
  return box != nullptr ? new DriveComboBoxAccessible(box) : nullptr;
}

}  // namespace

void ReadAsDriveSelector(QComboBox& box) {
  static const bool installed = (QAccessible::installFactory(&DriveComboBoxFactory), true);
  (void)installed;
  box.view()->setAccessibleName(QStringLiteral("Volumes"));
  auto shown = std::make_shared<QString>(box.currentText());
  QObject::connect(&box, &QComboBox::currentTextChanged, &box, [&box, shown](const QString& now) {
    if (QAccessible::isActive()) {
      QAccessibleTextUpdateEvent event(&box, 0, *shown, now);
      QAccessible::updateAccessibility(&event);
    }
    *shown = now;
  });
}

}  // namespace kobalnch
