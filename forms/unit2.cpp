#include "forms/unit2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include "config-kobalnch.h"
#include "forms/screen_centre.h"
#include "resources/stored_pictures.h"
#include "ui_unit2.h"
#include "widgets/bit_btn.h"
#include "widgets/caption_face.h"
#include "widgets/caption_fit.h"
#include "widgets/design_fonts.h"

namespace kobalnch {

namespace {

std::unique_ptr<Ui::TAboutBox> SetUpForm(QDialog* form) {
  auto ui = std::make_unique<Ui::TAboutBox>();
  const DesignFontOnSet fontsAsShown(*form);
  ui->setupUi(form);
  return ui;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent),
      ui_(SetUpForm(this)),
      Panel1(ui_->Panel1),
      OKButton(ui_->OKButton),
      ProgramIcon(ui_->ProgramIcon),
      ProductName(ui_->ProductName),
      Version(ui_->Version),
      Copyright(ui_->Copyright),
      Label1(ui_->Label1) {
  // A dialog frame: fixed size, no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Closing the box only hides it; it never ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  UseDesignPixelFonts(*this);
  // The OK button's black caption on a face it stays readable on.
  OKButton->setPalette(WithCaptionFace(OKButton->palette()));
  // The pictures as stored for drawing (a .ui file can name only pictures that are decoded).
  ProgramIcon->setPixmap(StoredPixmap(u"banner"));
  OKButton->setIcon(StoredIcon(u"bbok", u"bbok-disabled"));
  // The invitation to the homepage, where the build names one; no line at all otherwise.
  const QString homepage = QStringLiteral(KOBALNCH_HOMEPAGE);
  ProductName->setText(homepage.isEmpty() ? QString() : ProductName->text().arg(homepage));
  ProductName->setVisible(!homepage.isEmpty());
  FitCaptions(*this);
}

TAboutBox::~TAboutBox() = default;

int TAboutBox::exec() {
  const QPointer<QWidget> before = QApplication::activeWindow();
  const int result = QDialog::exec();
  if (before) before->activateWindow();
  return result;
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  CentreOnScreen(*this);
  OKButton->setFocus(Qt::ActiveWindowFocusReason);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace kobalnch
