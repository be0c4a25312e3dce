// The main window for keyboard and screen-reader users: Enter presses the focused button, the
// Command box shows the command that ran, every control a user operates has a name and a role
// (the Command box's from its label), the pictures a description, and under a dark palette the
// texts the form puts on its own backgrounds stay readable.
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTextBlock>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "controls/drive_combo_box.h"
#include "run_fixtures.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

const std::string kCommand = "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce";

// Relative luminance of a colour, and the contrast of two, as the readability guidelines of the
// web define them (1: none, 21: black on white; 4.5 is enough for text).
double Luminance(QRgb pixel) {
  auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
         0.0722 * channel(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in `area` of an image with the area's background: the background is
// the commonest colour, the text the pixel that differs from it most.
double TextContrast(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000];
  }
  QRgb background = 0;
  int most = 0;
  for (auto [colour, count] : counts) {
    if (count > most) std::tie(background, most) = std::tie(colour, count);
  }
  double best = 1;
  for (auto [colour, count] : counts) best = std::max(best, Contrast(colour, background));
  return best;
}

// The contrast of a mark with the box it is drawn in: of each pixel that `marked` (the box with
// its mark) and `unmarked` (without) do not share, the mark's colour against the box's there;
// the median of them, so that the edges of an antialiased mark count no more than they are.
double MarkContrast(const QImage& marked, const QImage& unmarked) {
  std::vector<double> contrasts;
  for (int y = 0; y < marked.height(); ++y) {
    for (int x = 0; x < marked.width(); ++x) {
      if (marked.pixel(x, y) == unmarked.pixel(x, y)) continue;
      contrasts.push_back(Contrast(marked.pixel(x, y), unmarked.pixel(x, y)));
    }
  }
  if (contrasts.empty()) return 1;
  std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
  return contrasts[contrasts.size() / 2];
}

// A dark desktop palette: light text on dark windows, buttons and fields.
QPalette DarkPalette() {
  QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(group, QPalette::Window, QColor(45, 45, 45));
    dark.setColor(group, QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(group, QPalette::Base, QColor(30, 30, 30));
    dark.setColor(group, QPalette::Text, QColor(230, 230, 230));
    dark.setColor(group, QPalette::Button, QColor(53, 53, 53));
    dark.setColor(group, QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
  }
  return dark;
}

QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

}  // namespace

class TestFormAccess : public QObject {
  Q_OBJECT

 private slots:
  void enterPressesTheRunButton_data();
  void enterPressesTheRunButton();
  void heldEnterPressesOnce();
  void commandBoxShowsTheCommandAfterRun_data();
  void commandBoxShowsTheCommandAfterRun();
  void commandBoxShowsTheCommandAfterAFailedRun();
  void everyOperableControlHasANameAndARole_data();
  void everyOperableControlHasANameAndARole();
  void commandBoxIsNamedByItsLabel();
  void picturesAreDescribed();
  void darkPaletteKeepsTheFormsTextsReadable_data();
  void darkPaletteKeepsTheFormsTextsReadable();
  void darkPaletteKeepsTheFixedColours();
  void darkPaletteKeepsTheMarksVisible_data();
  void darkPaletteKeepsTheMarksVisible();
};

void TestFormAccess::enterPressesTheRunButton_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("runs");
  QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
  QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
  QTest::newRow("Control+Return is another key")
      << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
}

void TestFormAccess::enterPressesTheRunButton() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, runs);
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  TForm1& form = fixture.form();
  QVERIFY(fixture.select("game.pce"));
  form.Bitbtn1->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(form.Bitbtn1->hasFocus());

  QTest::keyClick(form.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  if (!runs) {  // the Run action sets the caption before the key returns
    QCOMPARE(form.Bitbtn1->text(), QStringLiteral("Run Ko-Ba!"));
    QCOMPARE(fixture.answers(), 0);
    return;
  }
  QVERIFY(fixture.waitForAnswers(1));
  QVERIFY(fixture.waitForRuns(1));
  QCOMPARE(fixture.record(), (std::vector<std::string>{fixture.games().string(), "-v", "2", "-s",
                                                       "-1", "-e", "0", "-d", "0", "game.pce"}));
  QCOMPARE(form.Bitbtn1->text(), QStringLiteral("Press Run Button..."));
}

void TestFormAccess::heldEnterPressesOnce() {
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  TForm1& form = fixture.form();
  QSignalSpy presses(form.Bitbtn1, &QAbstractButton::clicked);
  QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(form.Bitbtn1, &first);
  for (int repeat = 0; repeat < 3; ++repeat) {
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(form.Bitbtn1, &held);
  }
  QCOMPARE(presses.size(), 1);
  QVERIFY(fixture.waitForRuns(1));
}

void TestFormAccess::commandBoxShowsTheCommandAfterRun_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("one line") << "Ko-Ba!";
  QTest::newRow("two lines") << "Ko-Ba!\necho second";
  QTest::newRow("five long lines")
      << "Ko-Ba!\necho 2\necho 3\necho 4\necho a much longer fifth line than the box is wide";
}

void TestFormAccess::commandBoxShowsTheCommandAfterRun() {
  QFETCH(QString, text);
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  TForm1& form = fixture.form();
  QPlainTextEdit& box = *form.RunMemo1;
  box.setPlainText(text);
  box.setFocus();
  box.moveCursor(QTextCursor::End);  // where the user stopped typing
  QVERIFY(fixture.select("game.pce"));
  QVERIFY(fixture.run());
  QVERIFY(fixture.waitForRuns(1));

  QCOMPARE(box.document()->firstBlock().text().toStdString(), kCommand);
  QCOMPARE(box.textCursor().position(), 0);
  QCOMPARE(box.verticalScrollBar()->value(), 0);  // the first line is the one in view
  QCOMPARE(box.horizontalScrollBar()->value(), 0);
  QVERIFY(box.viewport()->rect().contains(box.cursorRect()));
}

void TestFormAccess::commandBoxShowsTheCommandAfterAFailedRun() {
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  TForm1& form = fixture.form();
  fs::create_directory(fixture.games() / "go.Bat");  // no batch file can be written there
  QPlainTextEdit& box = *form.RunMemo1;
  box.setPlainText(QStringLiteral("Ko-Ba!\necho 2\necho 3"));
  box.moveCursor(QTextCursor::End);
  QVERIFY(fixture.select("game.pce"));
  RecordedReports reports;
  QVERIFY(fixture.run());
  QCOMPARE(reports.afterLaunches(), QStringList{"Cannot create file go.Bat"});
  QCOMPARE(box.document()->firstBlock().text().toStdString(), kCommand);
  QCOMPARE(box.textCursor().position(), 0);
  QCOMPARE(box.verticalScrollBar()->value(), 0);
}

void TestFormAccess::everyOperableControlHasANameAndARole_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("name");
  const int list = QAccessible::List, radio = QAccessible::RadioButton;
  const int check = QAccessible::CheckBox, group = QAccessible::Grouping;
  QTest::newRow("directory list") << "main"
                                  << "DirectoryListBox1" << list << "Folders";
  QTest::newRow("drive selector") << "main"
                                  << "DriveComboBox1" << int(QAccessible::ComboBox) << "Drive";
  QTest::newRow("file list") << "main"
                             << "FileListBox1" << list << "Game files";
  QTest::newRow("Run button") << "main"
                              << "Bitbtn1" << int(QAccessible::Button) << "Run Ko-Ba!";
  QTest::newRow("Command box") << "main"
                               << "RunMemo1" << int(QAccessible::EditableText) << "Command:";
  QTest::newRow("CD group") << "main"
                            << "GroupBox1" << group << "CD Emulation Options";
  QTest::newRow("no CD") << "main"
                         << "RadioButton1" << radio << "No CD Emulation";
  QTest::newRow("ISO") << "main"
                       << "RadioButton2" << radio << "ISO Emulation";
  QTest::newRow("CD") << "main"
                      << "RadioButton3" << radio << "CD Emulation";
  QTest::newRow("options group") << "main"
                                 << "GroupBox2" << group << "Options";
  QTest::newRow("sound") << "main"
                         << "SoundCheck1" << check << "Sound Emulation?";
  QTest::newRow("Eagle") << "main"
                         << "EagleCheck1" << check << "Eagle Graphism?";
  QTest::newRow("breakpoint") << "main"
                              << "BreakCheck1" << check << "Set Breakpoint?";
  QTest::newRow("video group") << "main"
                               << "GroupBox3" << group << "Prefered Video Modes:";
  for (int mode = 0; mode < 5; ++mode) {
    const QString name = QStringLiteral("Video %1").arg(mode);
    QTest::newRow(qPrintable(name))
        << "main" << QStringLiteral("Video%1").arg(mode) << radio << name;
  }
  QTest::newRow("menu bar") << "main"
                            << "MainMenu1" << int(QAccessible::MenuBar) << "";
  QTest::newRow("About box") << "about"
                             << "" << int(QAccessible::Dialog) << "About";
  QTest::newRow("OK") << "about"
                      << "OKButton" << int(QAccessible::Button) << "OK";
}

void TestFormAccess::everyOperableControlHasANameAndARole() {
  QFETCH(QString, form);
  QFETCH(QString, control);
  QFETCH(int, role);
  QFETCH(QString, name);
  WorkingDirectory directory;
  ShownForms forms;
  QVERIFY(forms.ready());
  QWidget& window = form == QLatin1String("main") ? static_cast<QWidget&>(forms.form)
                                                  : static_cast<QWidget&>(forms.aboutBox);
  QWidget* widget = control.isEmpty() ? &window : window.findChild<QWidget*>(control);
  QVERIFY(widget != nullptr);
  QAccessibleInterface* accessible = Accessible(widget);
  QVERIFY(accessible != nullptr);
  QCOMPARE(int(accessible->role()), role);
  if (name.isEmpty()) {  // the menu bar is named by its menus
    QStringList menus;
    for (int i = 0; i < accessible->childCount(); ++i) {
      menus << accessible->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(menus, (QStringList{"File", "Help"}));
    return;
  }
  QCOMPARE(accessible->text(QAccessible::Name), name);
}

void TestFormAccess::commandBoxIsNamedByItsLabel() {
  WorkingDirectory directory;
  ShownForms forms;
  QVERIFY(forms.ready());
  QCOMPARE(forms.form.Label1->buddy(), forms.form.RunMemo1);
  const auto labels = Accessible(forms.form.RunMemo1)->relations(QAccessible::Label);
  QCOMPARE(labels.size(), 1);
  QCOMPARE(labels.first().first->object(), forms.form.Label1);
  // The label gives the box a name and nothing else: no key of its own.
  QCOMPARE(forms.form.Label1->text(), QStringLiteral("Command:"));
}

void TestFormAccess::picturesAreDescribed() {
  WorkingDirectory directory;
  ShownForms forms;
  QVERIFY(forms.ready());
  for (QLabel* picture : {forms.form.Image1, forms.aboutBox.ProgramIcon}) {
    QAccessibleInterface* accessible = Accessible(picture);
    QCOMPARE(accessible->role(), QAccessible::Graphic);
    QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
    QVERIFY(accessible->text(QAccessible::Description).size() > 10);
  }
}

void TestFormAccess::darkPaletteKeepsTheFormsTextsReadable_data() {
  QTest::addColumn<QString>("control");
  QTest::newRow("menu bar") << "MainMenu1";
  QTest::newRow("Command:") << "Label1";
  QTest::newRow("directory list") << "DirectoryListBox1";
  QTest::newRow("drive selector") << "DriveComboBox1";
  QTest::newRow("file list") << "FileListBox1";
  QTest::newRow("CD group's title") << "GroupBox1";
  QTest::newRow("Command box") << "RunMemo1";
  QTest::newRow("video group's title") << "GroupBox3";
  QTest::newRow("navy caption") << "SoundCheck1";
  QTest::newRow("purple caption") << "EagleCheck1";
  QTest::newRow("maroon caption") << "Video0";
  QTest::newRow("About box's OK") << "OKButton";
}

void TestFormAccess::darkPaletteKeepsTheFormsTextsReadable() {
  QFETCH(QString, control);
  const QPalette before = QApplication::palette();
  QApplication::setPalette(DarkPalette());
  const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
  RunFixture fixture({"alpha.pce", "beta.pce"});
  fs::create_directory(fixture.games() / "saves");
  ShownForms& forms = fixture.open();
  QVERIFY(forms.ready());
  TForm1& form = forms.form;
  QTRY_COMPARE(form.FileListBox1->count(), 2);
  const QImage shot = form.grab().toImage();
  QDir().mkpath(QStringLiteral(KOBALNCH_SCREENSHOTS));
  shot.save(QStringLiteral(KOBALNCH_SCREENSHOTS "/main-window-dark.png"));

  QWidget* widget = form.findChild<QWidget*>(control);
  QWidget* window = &form;
  if (widget == nullptr) {
    widget = forms.aboutBox.findChild<QWidget*>(control);
    window = &forms.aboutBox;
    forms.aboutBox.show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
  }
  QVERIFY(widget != nullptr);
  const QImage image = window == &form ? shot : window->grab().toImage();
  QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    area.setHeight(group->fontMetrics().height());  // its title
  } else if (auto* button = qobject_cast<TBitBtn*>(widget)) {
    area = button->captionRect().translated(area.topLeft());  // not the glyph
  } else if (qobject_cast<QAbstractButton*>(widget) != nullptr &&
             (widget->inherits("QCheckBox") || widget->inherits("QRadioButton"))) {
    area.setLeft(area.left() + 20);  // the caption, right of the box or circle
  } else if (qobject_cast<QMenuBar*>(widget) == nullptr) {
    area.adjust(3, 3, -3, -3);  // inside the frame
  }
  const double contrast = TextContrast(image, area);
  QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("contrast %1").arg(contrast)));
}

void TestFormAccess::darkPaletteKeepsTheFixedColours() {
  const QPalette before = QApplication::palette();
  QApplication::setPalette(DarkPalette());
  const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
  WorkingDirectory directory;
  ShownForms forms;
  QVERIFY(forms.ready());
  TForm1& form = forms.form;
  QCOMPARE(form.Bitbtn1->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  QCOMPARE(form.Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  QCOMPARE(form.SoundCheck1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  QCOMPARE(form.RadioButton3->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  QCOMPARE(form.palette().color(QPalette::Window), QColor(255, 255, 255));
  QCOMPARE(form.DirectoryListBox1->palette().color(QPalette::Base), QColor(128, 128, 128));
  QCOMPARE(forms.aboutBox.Version->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  QCOMPARE(forms.aboutBox.OKButton->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
}

// The check mark and the radio buttons' dot, on the forms' light faces: under a dark palette
// they keep a contrast of 3:1 at least with their boxes, and all they have under a light one.
void TestFormAccess::darkPaletteKeepsTheMarksVisible_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("unmarking");  // the button checked in its place; none: unchecked
  QTest::newRow("check box") << "SoundCheck1"
                             << "";
  QTest::newRow("radio button") << "RadioButton1"
                                << "RadioButton2";
  QTest::newRow("video mode") << "Video2"
                              << "Video3";
}

void TestFormAccess::darkPaletteKeepsTheMarksVisible() {
  QFETCH(QString, control);
  QFETCH(QString, unmarking);
  const auto markContrastUnder = [&](const QPalette& palette) {
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    WorkingDirectory directory;
    ShownForms forms;
    if (!forms.ready()) return 0.0;
    auto* button = forms.form.findChild<QAbstractButton*>(control);
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect box = button->style()->subElementRect(qobject_cast<QCheckBox*>(button) != nullptr
                                                          ? QStyle::SE_CheckBoxIndicator
                                                          : QStyle::SE_RadioButtonIndicator,
                                                      &option, button);
    const QImage marked = button->grab(box).toImage();
    if (unmarking.isEmpty()) {
      button->setChecked(false);
    } else {
      forms.form.findChild<QAbstractButton*>(unmarking)->setChecked(true);
    }
    return button->isChecked() ? 0.0 : MarkContrast(marked, button->grab(box).toImage());
  };
  const double light = markContrastUnder(QApplication::palette());
  const double dark = markContrastUnder(DarkPalette());
  QVERIFY2(dark >= 3, qPrintable(QStringLiteral("contrast %1").arg(dark)));
  QVERIFY2(
      dark >= light * 0.99,
      qPrintable(QStringLiteral("contrast %1, under a light palette %2").arg(dark).arg(light)));
}

KOBALNCH_APP_TEST_MAIN(TestFormAccess)
#include "tst_form_access.moc"
