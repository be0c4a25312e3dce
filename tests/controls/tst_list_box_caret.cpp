// The browser's lists by keys, as list boxes answer them: every key that moves the caret
// selects where it lands, from the first key on; the caret never rests on an unselected line;
// a letter jumps to the next line starting with it; the lists show their top lines at first.
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include "browser_fixtures.h"
#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "controls/file_list_model.h"
#include "controls/letter_search.h"
#include "controls/list_box_caret.h"
#include "held_folders.h"
#include "platform/folders/paths.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// Sorted, the games are: alpha, b2, b3, beta, m01 to m15, zeta.PCE (rows 0 to 19).
QList<QByteArray> Games() {
  QList<QByteArray> games = {"alpha.pce", "b2.pce", "b3.pce", "beta.pce", "zeta.PCE", "notes.txt"};
  for (int n = 1; n <= 15; ++n)
    games << QByteArray("m") + QByteArray::number(n).rightJustified(2, '0') + ".pce";
  return games;
}

// Presses the keys named in `keys` ("Home", "Down", "b", "Shift+Z", ...) on `widget`.
void Press(QWidget& widget, const QString& keys) {
  for (const QString& name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QKeySequence sequence(name);
    const QKeyCombination combination = sequence[0];
    QString text;
    if (name.size() == 1) text = name;
    if (name.startsWith(QLatin1String("Shift+")) && name.size() == 7) text = name.right(1);
    QTest::sendKeyEvent(QTest::Click, &widget, combination.key(), text,
                        combination.keyboardModifiers());
  }
}

int SelectedRow(const QAbstractItemView& list) {
  const QModelIndexList rows = list.selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// The list's caret is where its selection is, or on no line when none is selected.
bool CaretOnSelection(const QAbstractItemView& list) {
  return list.currentIndex().row() == SelectedRow(list) &&
         (list.currentIndex().isValid() || !list.selectionModel()->hasSelection());
}

bool RowFullyInView(const QAbstractItemView& list, int row) {
  return list.viewport()->rect().contains(list.visualRect(list.model()->index(row, 0)));
}

// A list in a window of its own, at its size in the main window, shown and focused.
template <typename List>
struct ShownList {
  explicit ShownList(QRect geometry) : list(&window) {
    list.setGeometry(geometry);
    list.setItemHeight(16);
    window.resize(220, 340);
    window.show();
    list.setFocus();
  }
  bool ready() { return QTest::qWaitForWindowExposed(&window); }
  QWidget window;
  List list;
};

}  // namespace

class TestListBoxCaret : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void fileListKeys_data();
  void fileListKeys();
  void focusWithNothingSelectedShowsNoCaret();
  void readingAfreshSelectsNothing();
  void clickSelectsAndDeselectingTakesTheCaret();
  void keysInAnEmptyListDoNothing();
  void directoryListKeys_data();
  void directoryListKeys();
  void directoryListShowsTheLinesAboveTheCurrentOneAtFirst();
  void letterFindsNamesOfAnyScriptInEitherCase();
  void letterInAHugeListWalksNoLines();
  void letterWithNoMatchInAHugeFileListKeepsTheWindowAnswering();
  void deepDirectoryListShowsItsCurrentLineAtFirst();

 private:
  std::unique_ptr<WorkingDirectory> directory_;
};

void TestListBoxCaret::init() { directory_ = std::make_unique<WorkingDirectory>(); }

void TestListBoxCaret::cleanup() { directory_.reset(); }

void TestListBoxCaret::fileListKeys_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<int>("row");  // selected afterwards; -1: none
  // The file list shows 10 whole lines (161 pixels inside its frame, lines of 16), so a page
  // moves by 9.
  QTest::newRow("Home selects the first") << "Home" << 0;
  QTest::newRow("End selects the last") << "End" << 19;
  QTest::newRow("Down selects the first") << "Down" << 0;
  QTest::newRow("Up selects the first") << "Up" << 0;
  QTest::newRow("Right selects the first") << "Right" << 0;
  QTest::newRow("Down Down selects the second") << "Down Down" << 1;
  QTest::newRow("End Up") << "End Up" << 18;
  QTest::newRow("End Left") << "End Left" << 18;
  QTest::newRow("Up at the first stays") << "Home Up" << 0;
  QTest::newRow("Down at the last stays") << "End Down" << 19;
  QTest::newRow("Page Up selects the first") << "PgUp" << 0;
  QTest::newRow("Page Down selects the first page's last") << "PgDown" << 9;
  QTest::newRow("Page Down twice") << "PgDown PgDown" << 18;
  QTest::newRow("Page Down stops at the last") << "PgDown PgDown PgDown" << 19;
  QTest::newRow("End Page Up") << "End PgUp" << 10;
  QTest::newRow("letter") << "b" << 1;
  QTest::newRow("same letter again goes on") << "b b" << 2;
  QTest::newRow("letter thrice") << "b b b" << 3;
  QTest::newRow("letter goes round the end") << "b b b b" << 1;
  QTest::newRow("capital letter") << "Shift+Z" << 19;
  QTest::newRow("letter of an upper-case name") << "z" << 19;
  QTest::newRow("letter after the caret") << "End a" << 0;
  QTest::newRow("letter then Down") << "m Down" << 5;
  QTest::newRow("letter that no name starts with") << "x" << -1;
  QTest::newRow("letter without a match keeps the line") << "Down x" << 0;
  QTest::newRow("digit no name starts with") << "Down 7" << 0;
}

void TestListBoxCaret::fileListKeys() {
  QFETCH(QString, keys);
  QFETCH(int, row);
  QVERIFY(MakeEntries(directory_->path(), Games()));
  ShownList<TFileListBox> shown({6, 150, 187, 163});
  QVERIFY(shown.ready());
  TFileListBox& list = shown.list;
  QTRY_COMPARE(list.count(), 20);
  QCOMPARE(list.entry(19), "zeta.PCE");
  QVERIFY(dynamic_cast<const LetterSearch*>(list.model()) != nullptr);
  QCOMPARE(SelectedRow(list), -1);

  Press(list, keys);
  QCOMPARE(SelectedRow(list), row);
  QVERIFY(CaretOnSelection(list));
  QCOMPARE(list.fileName(), row < 0 ? std::string() : JoinPath(Cwd(), list.entry(row)));
  if (row >= 0) QVERIFY(RowFullyInView(list, row));
}

void TestListBoxCaret::focusWithNothingSelectedShowsNoCaret() {
  QVERIFY(MakeEntries(directory_->path(), Games()));
  ShownList<TFileListBox> shown({6, 150, 187, 163});
  QVERIFY(shown.ready());
  QTRY_COMPARE(shown.list.count(), 20);
  shown.list.clearFocus();
  shown.list.setFocus(Qt::TabFocusReason);  // the view would put its caret on the first line
  QTRY_VERIFY(shown.list.hasFocus());
  QVERIFY(!shown.list.currentIndex().isValid());
  QCOMPARE(SelectedRow(shown.list), -1);
}

void TestListBoxCaret::readingAfreshSelectsNothing() {
  QVERIFY(MakeEntries(directory_->path(), Games()));
  ShownList<TFileListBox> shown({6, 150, 187, 163});
  QVERIFY(shown.ready());
  TFileListBox& list = shown.list;
  QTRY_COMPARE(list.count(), 20);
  Press(list, QStringLiteral("End"));
  QCOMPARE(SelectedRow(list), 19);
  list.setMask(QStringLiteral("*.txt"));
  QTRY_COMPARE(list.count(), 1);
  QCOMPARE(SelectedRow(list), -1);
  QVERIFY(!list.currentIndex().isValid());
  Press(list, QStringLiteral("Down"));
  QCOMPARE(list.fileName(), JoinPath(Cwd(), "notes.txt"));
}

void TestListBoxCaret::clickSelectsAndDeselectingTakesTheCaret() {
  QVERIFY(MakeEntries(directory_->path(), Games()));
  ShownList<TFileListBox> shown({6, 150, 187, 163});
  QVERIFY(shown.ready());
  TFileListBox& list = shown.list;
  QTRY_COMPARE(list.count(), 20);
  const QPoint third = list.visualRect(list.model()->index(2, 0)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, third);
  QCOMPARE(SelectedRow(list), 2);
  QVERIFY(CaretOnSelection(list));
  Press(list, QStringLiteral("Down"));
  QCOMPARE(SelectedRow(list), 3);
  // Control and a click take the selection away, and the caret with it.
  const QPoint fourth = list.visualRect(list.model()->index(3, 0)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, fourth);
  QCOMPARE(SelectedRow(list), -1);
  QVERIFY(!list.currentIndex().isValid());
  Press(list, QStringLiteral("Down"));
  QCOMPARE(SelectedRow(list), 0);
}

void TestListBoxCaret::keysInAnEmptyListDoNothing() {
  ShownList<TFileListBox> shown({6, 150, 187, 163});
  QVERIFY(shown.ready());
  Press(shown.list, QStringLiteral("Home End Down Up PgDown PgUp a"));
  QCOMPARE(SelectedRow(shown.list), -1);
  QCOMPARE(shown.list.fileName(), std::string());
}

void TestListBoxCaret::directoryListKeys_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("line");  // the text of the line selected afterwards
  // Lines: the root, every level down to the current folder, then apple, banana, berry, cherry.
  QTest::newRow("Down") << "Down"
                        << "apple";
  QTest::newRow("Down Down") << "Down Down"
                             << "banana";
  QTest::newRow("End") << "End"
                       << "cherry";
  QTest::newRow("End Up") << "End Up"
                          << "berry";
  QTest::newRow("Home") << "Home"
                        << "/";
  QTest::newRow("Page Up") << "PgUp PgUp PgUp PgUp PgUp PgUp"
                           << "/";
  QTest::newRow("Page Down") << "PgDown PgDown PgDown"
                             << "cherry";
  QTest::newRow("letter") << "b"
                          << "banana";
  QTest::newRow("letter again") << "b b"
                                << "berry";
  QTest::newRow("letter round the end") << "b b b"
                                        << "banana";
  QTest::newRow("letter c") << "c"
                            << "cherry";
  QTest::newRow("letter of a path line goes round") << "c /"
                                                    << "/";
  QTest::newRow("Up") << "End Up Up Up Up"
                      << "*";  // the current folder's line
}

void TestListBoxCaret::directoryListKeys() {
  QFETCH(QString, keys);
  QFETCH(QString, line);
  QVERIFY(MakeEntries(directory_->path(), {"cherry/", "apple/", "berry/", "banana/", "game.pce"}));
  ShownList<TDirectoryListBox> shown({6, 48, 187, 99});
  QVERIFY(shown.ready());
  TDirectoryListBox& list = shown.list;
  QTRY_COMPARE(list.count(), list.currentDirectoryRow() + 5);
  QCOMPARE(SelectedRow(list), list.currentDirectoryRow());
  QVERIFY(dynamic_cast<const LetterSearch*>(list.model()) != nullptr);

  Press(list, keys);
  const int row = SelectedRow(list);
  QVERIFY(row >= 0);
  if (line == QLatin1String("*")) {
    QCOMPARE(row, list.currentDirectoryRow());
  } else {
    QCOMPARE(QString::fromStdString(list.lineText(row)), line);
  }
  QVERIFY(CaretOnSelection(list));
  QVERIFY(RowFullyInView(list, row));
  QCOMPARE(list.directory(), Cwd());  // moving is not opening
}

void TestListBoxCaret::directoryListShowsTheLinesAboveTheCurrentOneAtFirst() {
  fs::create_directories(directory_->path() / "a");
  fs::current_path(directory_->path() / "a");
  QVERIFY(MakeEntries(directory_->path() / "a", {"x/", "y/", "z/"}));
  ShownList<TDirectoryListBox> shown({6, 48, 187, 99});
  QVERIFY(shown.ready());
  TDirectoryListBox& list = shown.list;
  QTRY_VERIFY(list.count() > list.currentDirectoryRow() + 3);
  const int current = list.currentDirectoryRow();
  QVERIFY(RowFullyInView(list, current));
  // As after opening a folder: no further down than the current line needs.
  const int shownLines = list.viewport()->height() / 16;
  if (current < shownLines) {
    QCOMPARE(list.verticalScrollBar()->value(), 0);
    QVERIFY(RowFullyInView(list, 0));
  }
}

void TestListBoxCaret::deepDirectoryListShowsItsCurrentLineAtFirst() {
  const fs::path deep = directory_->path() / "a" / "b" / "c" / "d" / "e" / "f" / "g";
  fs::create_directories(deep);
  fs::current_path(deep);
  ShownList<TDirectoryListBox> shown({6, 48, 187, 99});
  QVERIFY(shown.ready());
  TDirectoryListBox& list = shown.list;
  QVERIFY(list.currentDirectoryRow() > 8);
  QVERIFY(RowFullyInView(list, list.currentDirectoryRow()));
  QVERIFY(!RowFullyInView(list, 0));
}

void TestListBoxCaret::letterFindsNamesOfAnyScriptInEitherCase() {
  // Sorted: alpha, zed, Éclair, été (the order folds ASCII letters only).
  QVERIFY(MakeEntries(directory_->path(), {"été.pce", "Éclair.pce", "alpha.pce", "zed.pce"}));
  ShownList<TFileListBox> shown({6, 150, 187, 163});
  QVERIFY(shown.ready());
  TFileListBox& list = shown.list;
  QTRY_COMPARE(list.count(), 4);
  const QString e = QStringLiteral("\u00e9");
  QTest::sendKeyEvent(QTest::Click, &list, Qt::Key_Eacute, e, Qt::NoModifier);
  QCOMPARE(list.entry(SelectedRow(list)), "Éclair.pce");
  QTest::sendKeyEvent(QTest::Click, &list, Qt::Key_Eacute, e, Qt::NoModifier);
  QCOMPARE(list.entry(SelectedRow(list)), "été.pce");
  QTest::sendKeyEvent(QTest::Click, &list, Qt::Key_Eacute, e, Qt::NoModifier);
  QCOMPARE(list.entry(SelectedRow(list)), "Éclair.pce");
}

namespace {

// Three million sorted names that count how often the view or the caret asks a line its text.
class CountingNames final : public QAbstractListModel, public LetterSearch {
 public:
  CountingNames() {
    for (int n = 0; n < 3'000'000; ++n) names_.Add("game" + std::to_string(n) + ".pce");
    names_.SortCaseBlind();
  }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(names_.Size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    ++asked;
    const std::string_view name = names_[static_cast<std::size_t>(index.row())];
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  }
  int firstRowStartingWith(const QString& letter, int from) const override {
    return FirstNameStartingWith(names_, letter, static_cast<std::size_t>(std::max(from, 0)));
  }
  mutable int asked = 0;

 private:
  NameList names_;
};

}  // namespace

void TestListBoxCaret::letterInAHugeListWalksNoLines() {
  // A letter that no line starts with, and one that does: neither walks the lines (the view
  // may ask a line or two for itself).
  CountingNames names;
  QListView view;
  view.setUniformItemSizes(true);
  view.setModel(&names);
  ListBoxCaret::Install(view);
  view.resize(200, 200);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.setFocus();
  QCoreApplication::processEvents();
  names.asked = 0;
  QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_X, QStringLiteral("x"), Qt::NoModifier);
  QVERIFY2(names.asked <= 10, qPrintable(QString::number(names.asked)));
  QCOMPARE(SelectedRow(view), -1);
  QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_G, QStringLiteral("G"), Qt::ShiftModifier);
  QVERIFY2(names.asked <= 10, qPrintable(QString::number(names.asked)));  // the line selected
  QCOMPARE(SelectedRow(view), 0);
}

void TestListBoxCaret::letterWithNoMatchInAHugeFileListKeepsTheWindowAnswering() {
  // The file list's own model with three million games and the caret of the lists: letters that
  // no line starts with, held down, never keep the GUI thread from answering for 100 ms.
  NameList games;
  for (int n = 0; n < 3'000'000; ++n) games.Add("game" + std::to_string(n) + ".pce");
  games.SortCaseBlind();
  FileListModel model;
  model.setNames(std::move(games));
  QListView view;
  view.setUniformItemSizes(true);
  view.setModel(&model);
  ListBoxCaret::Install(view);
  view.resize(200, 200);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.setFocus();
  QCoreApplication::processEvents();
  const GuiWatchdog watchdog([] {});
  for (int press = 0; press < 5; ++press) {
    QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_X, QStringLiteral("x"), Qt::NoModifier);
    QCOMPARE(SelectedRow(view), -1);
  }
  QVERIFY2(!watchdog.stalled(), "a letter kept the GUI thread busy for longer than 100 ms");
}

QTEST_MAIN(TestListBoxCaret)
#include "tst_list_box_caret.moc"
