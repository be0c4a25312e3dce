#include "controls/drive_combo_box_accessible.h"

#include <QAccessibleWidget>
#include <QComboBox>

namespace kobalnch {

namespace {

class DriveComboBoxAccessible : public QAccessibleWidget {
 public:
  explicit DriveComboBoxAccessible(QComboBox* box)
      : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return box()->currentText();
    if (kind == QAccessible::Name && box()->accessibleName().isEmpty()) {
      return box()->currentText();
    }
    return QAccessibleWidget::text(kind);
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

 private:
  QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* DriveComboBoxFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("kobalnch::TDriveComboBox")) return nullptr;
  auto* box = qobject_cast<QComboBox*>(object);
  return box != nullptr ? new DriveComboBoxAccessible(box) : nullptr;
}

}  // namespace

void InstallDriveComboBoxAccessible() {
  static const bool installed = (QAccessible::installFactory(&DriveComboBoxFactory), true);
  (void)installed;
}

}  // namespace kobalnch
