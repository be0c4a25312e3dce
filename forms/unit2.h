// Unit Unit2: the About box. Its controls and texts are the form definition unit2.ui; this class
// adds the homepage address, the frame, the keys and the placement.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class TAboutBox;
}

namespace kobalnch {

class TBitBtn;
class TPanel;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  // Shows the box modally until it closes; the window that was active before is active again
  // afterwards. Returns the result: OK by the OK button or Enter, Cancel by the close item.
  int exec() override;

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape does nothing: the box has no cancel button. Enter still clicks OK.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<Ui::TAboutBox> ui_;

 public:
  // The controls of the form definition.
  TPanel* const Panel1;
  TBitBtn* const OKButton;
  QLabel* const ProgramIcon;
  QLabel* const ProductName;
  QLabel* const Version;
  QLabel* const Copyright;
  QLabel* const Label1;
};

}  // namespace kobalnch
