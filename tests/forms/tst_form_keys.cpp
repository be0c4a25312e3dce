// The main window by keys and menu: the tab order walked with real Tab presses, the checked
// radio button as its group's tab stop, the arrow keys in a radio group, the menu's items and
// their underlined letters, Exit, and the keys that go up to the parent folder.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "form_fixtures.h"
#include "launch/file_masks.h"
#include "test_support.h"
#include "widgets/bit_btn.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

QString NameOfFocus() {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QStringLiteral("(none)");
}

// Presses `key` as the window system delivers it, `count` times, and names the focus after each.
QStringList WalkWith(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers, int count) {
  QStringList visited;
  for (int i = 0; i < count; ++i) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
    visited << NameOfFocus();
  }
  return visited;
}

}  // namespace

class TestFormKeys : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void focusStartsInTheDirectoryList();
  void tabWalksTheTabOrder();
  void shiftTabWalksItBackwards();
  void checkedRadioButtonsAreTheTabStops();
  void arrowKeysMoveAndClickInARadioGroup_data();
  void arrowKeysMoveAndClickInARadioGroup();
  void clickingTheCheckedButtonKeepsItChecked();
  void menuItemsAndCaptions();
  void noShortcutsBesidesTheUnderlinedLetters();
  void altFThenEExits();
  void parentFolderKeysGoUp_data();
  void parentFolderKeysGoUp();
  void parentFolderKeysStopAtTheRoot();
  void backspaceInTheCommandBoxDeletes();
  void exitClosesTheWindowAndEndsTheLoop();

 private:
  // The window made afresh in `folder`, its first reading arrived.
  TForm1& ShowFormsIn(const fs::path& folder);

  std::unique_ptr<WorkingDirectory> directory_;
  std::unique_ptr<ShownForms> forms_;
};

TForm1& TestFormKeys::ShowFormsIn(const fs::path& folder) {
  forms_.reset();
  fs::current_path(folder);
  forms_ = std::make_unique<ShownForms>();
  TForm1& form = forms_->form;
  [&] {
    QVERIFY(forms_->ready());
    QTRY_VERIFY(form.FileListBox1->count() > 0 || folder == "/");
    QTRY_VERIFY(!form.FileListBox1->isReading());
  }();
  return form;
}

void TestFormKeys::init() {
  directory_ = std::make_unique<WorkingDirectory>();
  forms_ = std::make_unique<ShownForms>();
  QVERIFY(forms_->ready());
}

void TestFormKeys::cleanup() {
  forms_.reset();
  directory_.reset();
}

void TestFormKeys::focusStartsInTheDirectoryList() {
  QTRY_COMPARE(NameOfFocus(), QStringLiteral("DirectoryListBox1"));
}

const QStringList kTabOrder = {
    "DriveComboBox1", "FileListBox1", "Bitbtn1",     "RadioButton1", "RunMemo1",
    "SoundCheck1",    "EagleCheck1",  "BreakCheck1", "Video2",       "DirectoryListBox1",
};

void TestFormKeys::tabWalksTheTabOrder() {
  QTRY_COMPARE(NameOfFocus(), QStringLiteral("DirectoryListBox1"));
  QCOMPARE(WalkWith(forms_->form, Qt::Key_Tab, Qt::NoModifier, kTabOrder.size()), kTabOrder);
  // Tab in the Command box moves on; it types nothing.
  QCOMPARE(forms_->form.RunMemo1->toPlainText(), QStringLiteral("Ko-Ba!"));
}

void TestFormKeys::shiftTabWalksItBackwards() {
  QTRY_COMPARE(NameOfFocus(), QStringLiteral("DirectoryListBox1"));
  QStringList backwards = kTabOrder;
  std::reverse(backwards.begin(), backwards.end());
  backwards.removeFirst();
  backwards << "DirectoryListBox1";
  QCOMPARE(WalkWith(forms_->form, Qt::Key_Backtab, Qt::ShiftModifier, backwards.size()), backwards);
}

void TestFormKeys::checkedRadioButtonsAreTheTabStops() {
  TForm1& form = forms_->form;
  ClickThroughWindow(*form.RadioButton3);
  ClickThroughWindow(*form.Video4);
  QVERIFY(form.RadioButton3->isChecked());
  QVERIFY(form.Video4->isChecked());
  form.DirectoryListBox1->setFocus();
  QStringList expected = kTabOrder;
  expected.replace(expected.indexOf("RadioButton1"), "RadioButton3");
  expected.replace(expected.indexOf("Video2"), "Video4");
  QCOMPARE(WalkWith(form, Qt::Key_Tab, Qt::NoModifier, expected.size()), expected);
}

void TestFormKeys::arrowKeysMoveAndClickInARadioGroup_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("landing");
  QTest::addColumn<QString>("mask");  // the file list's mask afterwards; "" for the video group
  const QString none = FileMaskFor(ceNone), iso = FileMaskFor(ceIso), cd = FileMaskFor(ceCd);
  QTest::newRow("down to ISO") << "RadioButton1" << int(Qt::Key_Down) << "RadioButton2" << iso;
  QTest::newRow("right to ISO") << "RadioButton1" << int(Qt::Key_Right) << "RadioButton2" << iso;
  QTest::newRow("down to CD") << "RadioButton2" << int(Qt::Key_Down) << "RadioButton3" << cd;
  QTest::newRow("down wraps to none")
      << "RadioButton3" << int(Qt::Key_Down) << "RadioButton1" << none;
  QTest::newRow("up wraps to CD") << "RadioButton1" << int(Qt::Key_Up) << "RadioButton3" << cd;
  QTest::newRow("left to ISO") << "RadioButton3" << int(Qt::Key_Left) << "RadioButton2" << iso;
  QTest::newRow("video 2 right") << "Video2" << int(Qt::Key_Right) << "Video3"
                                 << "";
  QTest::newRow("video 2 up") << "Video2" << int(Qt::Key_Up) << "Video1"
                              << "";
  QTest::newRow("video 4 wraps") << "Video4" << int(Qt::Key_Down) << "Video0"
                                 << "";
  QTest::newRow("video 0 wraps") << "Video0" << int(Qt::Key_Left) << "Video4"
                                 << "";
}

void TestFormKeys::arrowKeysMoveAndClickInARadioGroup() {
  QFETCH(QString, start);
  QFETCH(int, key);
  QFETCH(QString, landing);
  QFETCH(QString, mask);
  TForm1& form = forms_->form;
  auto* from = form.findChild<QRadioButton*>(start);
  auto* to = form.findChild<QRadioButton*>(landing);
  ClickThroughWindow(*from);
  QVERIFY(from->isChecked());
  QCOMPARE(NameOfFocus(), start);
  QSignalSpy clicks(to, &QAbstractButton::clicked);

  QTest::keyClick(form.windowHandle(), Qt::Key(key));
  QCOMPARE(NameOfFocus(), landing);
  QVERIFY(to->isChecked());
  QVERIFY(!from->isChecked());
  QCOMPARE(clicks.size(), 1);  // as a click: its handler ran
  if (!mask.isEmpty()) QCOMPARE(form.FileListBox1->mask(), mask);
}

void TestFormKeys::clickingTheCheckedButtonKeepsItChecked() {
  TForm1& form = forms_->form;
  ClickThroughWindow(*form.RadioButton1);
  QVERIFY(form.RadioButton1->isChecked());
  ClickThroughWindow(*form.Video2);
  QVERIFY(form.Video2->isChecked());
  QCOMPARE(form.FileListBox1->mask(), QString(FileMaskFor(ceNone)));
}

void TestFormKeys::menuItemsAndCaptions() {
  TForm1& form = forms_->form;
  QCOMPARE(form.menuBar(), form.MainMenu1);
  QCOMPARE(form.MainMenu1->objectName(), QStringLiteral("MainMenu1"));
  const QList<QAction*> menus = form.MainMenu1->actions();
  QCOMPARE(menus.size(), 2);
  QCOMPARE(menus[0]->menu(), form.File1);
  QCOMPARE(menus[1]->menu(), form.Help1);
  QCOMPARE(form.File1->title(), QStringLiteral("&File"));
  QCOMPARE(form.Help1->title(), QStringLiteral("&Help"));
  QCOMPARE(form.File1->actions(), (QList<QAction*>{form.RunKoBa1, form.Exit1}));
  QCOMPARE(form.Help1->actions(), (QList<QAction*>{form.About1}));
  QCOMPARE(form.RunKoBa1->text(), QStringLiteral("&Run Ko-Ba!"));
  QCOMPARE(form.Exit1->text(), QStringLiteral("&Exit"));
  QCOMPARE(form.About1->text(), QStringLiteral("&About"));
  QCOMPARE(form.RunKoBa1->objectName(), QStringLiteral("RunKoBa1"));
  QCOMPARE(form.Exit1->objectName(), QStringLiteral("Exit1"));
  QCOMPARE(form.About1->objectName(), QStringLiteral("About1"));
}

void TestFormKeys::noShortcutsBesidesTheUnderlinedLetters() {
  TForm1& form = forms_->form;
  // F5 alone reads the folder afresh, as in every file browser.
  for (QAction* action : form.findChildren<QAction*>()) {
    const bool reread = action->shortcuts() == QList<QKeySequence>{QKeySequence(Qt::Key_F5)};
    QVERIFY2(action->shortcuts().isEmpty() || reread, qPrintable(action->text()));
  }
  QVERIFY(form.findChildren<QShortcut*>().isEmpty());
  QVERIFY(forms_->aboutBox.findChildren<QShortcut*>().isEmpty());

  // Keys that would be shortcuts elsewhere do nothing here.
  QSignalSpy runs(form.RunKoBa1, &QAction::triggered);
  QSignalSpy exits(form.Exit1, &QAction::triggered);
  for (auto [key, modifiers] :
       {std::pair{Qt::Key_Q, Qt::ControlModifier}, std::pair{Qt::Key_R, Qt::ControlModifier},
        std::pair{Qt::Key_F4, Qt::AltModifier}, std::pair{Qt::Key_F5, Qt::NoModifier}}) {
    QTest::keyClick(form.windowHandle(), key, modifiers);
  }
  QCOMPARE(runs.size(), 0);
  QCOMPARE(exits.size(), 0);
  QVERIFY(form.isVisible());
}

void TestFormKeys::altFThenEExits() {
  TForm1& form = forms_->form;
  QTest::keyClick(form.windowHandle(), Qt::Key_F, Qt::AltModifier);
  QTRY_VERIFY(form.File1->isVisible());
  QTest::keyClick(form.File1->windowHandle(), Qt::Key_E);
  QTRY_VERIFY(!form.isVisible());
}

void TestFormKeys::parentFolderKeysGoUp_data() {
  QTest::addColumn<bool>("inFileList");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("Backspace in the directory list") << false << int(Qt::Key_Backspace) << 0;
  QTest::newRow("Alt+Up in the directory list") << false << int(Qt::Key_Up) << int(Qt::AltModifier);
  QTest::newRow("Backspace in the file list") << true << int(Qt::Key_Backspace) << 0;
  QTest::newRow("Alt+Up in the file list") << true << int(Qt::Key_Up) << int(Qt::AltModifier);
}

void TestFormKeys::parentFolderKeysGoUp() {
  QFETCH(bool, inFileList);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  const fs::path games = fs::canonical(directory_->path());
  fs::create_directories(games / "more");
  WriteBytes(games / "alpha.pce", "");
  WriteBytes(games / "more" / "more.pce", "");
  TForm1& form = ShowFormsIn(games / "more");
  if (QTest::currentTestFailed()) return;
  QWidget* list = inFileList ? static_cast<QWidget*>(form.FileListBox1) : form.DirectoryListBox1;
  list->setFocus(Qt::OtherFocusReason);
  QTRY_VERIFY(list->hasFocus());

  QTest::keyClick(form.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QTRY_COMPARE(fs::path(form.FileListBox1->directory()), games);
  QTRY_VERIFY(!form.FileListBox1->isReading());
  QCOMPARE(form.FileListBox1->count(), 1);
  QCOMPARE(form.FileListBox1->entry(0), std::string("alpha.pce"));
  QCOMPARE(fs::current_path(), games);
}

void TestFormKeys::parentFolderKeysStopAtTheRoot() {
  TForm1& form = ShowFormsIn("/");
  if (QTest::currentTestFailed()) return;
  for (QWidget* list :
       {static_cast<QWidget*>(form.DirectoryListBox1), static_cast<QWidget*>(form.FileListBox1)}) {
    list->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(form.windowHandle(), Qt::Key_Backspace);
    QTest::keyClick(form.windowHandle(), Qt::Key_Up, Qt::AltModifier);
    // A change would have begun at the key: nothing is being read, and the root stays shown.
    QVERIFY(!form.FileListBox1->isReading());
    QCOMPARE(form.FileListBox1->directory(), std::string("/"));
    QCOMPARE(form.DirectoryListBox1->currentDirectoryRow(), 0);
  }
}

void TestFormKeys::backspaceInTheCommandBoxDeletes() {
  const fs::path games = fs::canonical(directory_->path());
  fs::create_directories(games / "more");
  WriteBytes(games / "more" / "more.pce", "");
  TForm1& form = ShowFormsIn(games / "more");
  if (QTest::currentTestFailed()) return;
  form.RunMemo1->setFocus(Qt::OtherFocusReason);
  QTRY_VERIFY(form.RunMemo1->hasFocus());
  form.RunMemo1->moveCursor(QTextCursor::End);
  QTest::keyClick(form.windowHandle(), Qt::Key_Backspace);
  QCOMPARE(form.RunMemo1->toPlainText(), QStringLiteral("Ko-Ba"));
  QVERIFY(!form.FileListBox1->isReading());
  QCOMPARE(fs::path(form.FileListBox1->directory()), games / "more");
}

// Last, since it ends the application's event loop, as the program's end does.
void TestFormKeys::exitClosesTheWindowAndEndsTheLoop() {
  TForm1& form = forms_->form;
  QTimer::singleShot(0, form.Exit1, &QAction::trigger);
  QTimer failSafe;
  failSafe.setSingleShot(true);
  connect(&failSafe, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  failSafe.start(10000);
  QCOMPARE(QCoreApplication::exec(), 0);
  QVERIFY(!form.isVisible());
}

KOBALNCH_APP_TEST_MAIN(TestFormKeys)
#include "tst_form_keys.moc"
