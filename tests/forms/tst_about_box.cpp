// The About box as Help, About shows it: modal, OK and Enter close it with OK, the frame's close
// item with Cancel, Escape does nothing, and every showing is the same box.
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>

#include "form_fixtures.h"
#include "widgets/bit_btn.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// What the test saw while the box was open.
struct WhileOpen {
  QWidget* modal = nullptr;
  Qt::WindowModality modality = Qt::NonModal;
  QWidget* focus = nullptr;
  bool mainWindowTookAClick = false;
  bool active = false;
};

}  // namespace

class TestAboutBox : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void showsModallyAndEnterClosesWithOk();
  void okButtonClosesWithOk();
  void escapeDoesNothing();
  void closeItemClosesWithCancel();
  void everyShowingIsTheSameBox();

 private:
  // Chooses Help, About; `close` ends the showing. Returns what was seen meanwhile.
  WhileOpen showAbout(std::function<void(TAboutBox&)> close);

  std::unique_ptr<ShownForms> forms_;
};

void TestAboutBox::init() {
  forms_ = std::make_unique<ShownForms>();
  QVERIFY(forms_->ready());
}

void TestAboutBox::cleanup() { forms_.reset(); }

WhileOpen TestAboutBox::showAbout(std::function<void(TAboutBox&)> close) {
  WhileOpen seen;
  TForm1& form = forms_->form;
  WhenModalShows([&](QWidget& modal) {
    seen.modal = &modal;
    seen.modality = modal.windowModality();
    seen.active = QTest::qWaitForWindowActive(&modal);
    seen.focus = QApplication::focusWidget();
    // A click on the main window does not reach it while the box is open.
    ClickThroughWindow(*form.RadioButton2);
    seen.mainWindowTookAClick = form.RadioButton2->isChecked();
    close(forms_->aboutBox);
  });
  form.About1->trigger();
  return seen;
}

void TestAboutBox::showsModallyAndEnterClosesWithOk() {
  TAboutBox& box = forms_->aboutBox;
  const WhileOpen seen =
      showAbout([](TAboutBox& open) { QTest::keyClick(open.windowHandle(), Qt::Key_Return); });
  QCOMPARE(seen.modal, &box);
  QCOMPARE(seen.modality, Qt::ApplicationModal);
  QVERIFY(seen.active);
  QCOMPARE(seen.focus, box.OKButton);
  QVERIFY(!seen.mainWindowTookAClick);
  QVERIFY(!box.isVisible());
  QCOMPARE(box.result(), int(QDialog::Accepted));
  // The main window works again.
  ClickThroughWindow(*forms_->form.RadioButton2);
  QVERIFY(forms_->form.RadioButton2->isChecked());
  QTRY_COMPARE(QApplication::activeWindow(), &forms_->form);
}

void TestAboutBox::okButtonClosesWithOk() {
  TAboutBox& box = forms_->aboutBox;
  box.setResult(QDialog::Rejected);
  showAbout([](TAboutBox& open) { ClickThroughWindow(*open.OKButton); });
  QVERIFY(!box.isVisible());
  QCOMPARE(box.result(), int(QDialog::Accepted));
}

void TestAboutBox::escapeDoesNothing() {
  bool openAfterEscape = false;
  showAbout([&](TAboutBox& open) {
    QTest::keyClick(open.windowHandle(), Qt::Key_Escape);
    openAfterEscape = open.isVisible();
    open.OKButton->click();
  });
  QVERIFY(openAfterEscape);
  QCOMPARE(forms_->aboutBox.result(), int(QDialog::Accepted));
}

void TestAboutBox::closeItemClosesWithCancel() {
  TAboutBox& box = forms_->aboutBox;
  // The frame's close item sends the window a close request, as close() does.
  showAbout([](TAboutBox& open) { open.close(); });
  QVERIFY(!box.isVisible());
  QCOMPARE(box.result(), int(QDialog::Rejected));
}

void TestAboutBox::everyShowingIsTheSameBox() {
  QList<QWidget*> shown;
  for (int i = 0; i < 3; ++i) {
    const WhileOpen seen = showAbout([](TAboutBox& open) { open.OKButton->click(); });
    shown << seen.modal;
  }
  QCOMPARE(shown, (QList<QWidget*>{&forms_->aboutBox, &forms_->aboutBox, &forms_->aboutBox}));
  int boxes = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<TAboutBox*>(window) != nullptr) ++boxes;
  }
  QCOMPARE(boxes, 1);
  QVERIFY(forms_->form.isVisible());
}

KOBALNCH_APP_TEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
