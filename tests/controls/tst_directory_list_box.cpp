// The directory list: its lines for a nested tree, how lines are opened, the link to the file
// list, and how changes fail.
#include <QTest>

#include "browser_fixtures.h"
#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "controls/list_item_delegate.h"
#include "platform/errors/error_classes.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// One line as the list shows it.
struct Line {
  std::string text;
  int level;
  DirectoryLineKind kind;
  bool operator==(const Line&) const = default;
};

std::vector<Line> Lines(const TDirectoryListBox& list) {
  std::vector<Line> lines;
  for (int row = 0; row < list.count(); ++row) {
    lines.push_back({list.lineText(row), list.lineLevel(row), list.lineKind(row)});
  }
  return lines;
}

// The path lines expected for `directory`: the root, then one line per component.
std::vector<Line> PathLines(const fs::path& directory) {
  std::vector<Line> lines;
  for (const fs::path& part : directory) {
    lines.push_back({part.string(), static_cast<int>(lines.size()), DirectoryLineKind::Open});
  }
  lines.back().kind = DirectoryLineKind::Current;
  return lines;
}

// Line by line, so that a failure names the line that differs.
void CompareLines(const std::vector<Line>& actual, const std::vector<Line>& expected) {
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    QCOMPARE(actual[i].text, expected[i].text);
    QCOMPARE(actual[i].level, expected[i].level);
    QCOMPARE(actual[i].kind, expected[i].kind);
  }
  QCOMPARE(actual.size(), expected.size());
}

int RowOf(const TDirectoryListBox& list, const std::string& text) {
  for (int row = list.count() - 1; row >= 0; --row) {
    if (list.lineText(row) == text) return row;
  }
  return -1;
}

QPoint CentreOfRow(const TDirectoryListBox& list, int row) {
  return list.visualRect(list.model()->index(row, 0)).center();
}

// The three places the browser's directory lives in agree.
void VerifyAllIn(const TDirectoryListBox& dirs, const TFileListBox& files,
                 const std::string& directory) {
  QCOMPARE(dirs.directory(), directory);
  QCOMPARE(files.directory(), directory);
  QCOMPARE(Cwd(), directory);
}

// A shown directory list linked to a shown file list, as in the main window.
struct Browser : LinkedLists {
  Browser() {
    dirs->setGeometry(0, 0, 300, 400);
    files->setGeometry(0, 400, 300, 200);
    dirs->setItemHeight(16);
    window.resize(300, 600);
    window.show();
  }
};

}  // namespace

class TestDirectoryListBox : public QObject {
  Q_OBJECT

 private slots:
  void linesOfNestedTree();
  void linesAtRoot();
  void indentationShowsOnScreen();
  void singleClickOnlyMovesHighlight();
  void doubleClickOpensSubDirectory();
  void enterOpensPathLineAndRoot();
  void nameInAnyBytesOpensExactly();
  void bidiNameShowsByCodePointAndOpensExactly();
  void openingTheCurrentLineReadsNothing();
  void directoryChangeReachesFileList();
  void relativeAndDotDotPathsBecomeAbsolute();
  void vanishedDirectoryIsReportedAndChangesNothing();
  void failedOpeningReachesTheErrorReport();
  void pathThroughFileIsReported();
  void deniedDirectoryIsReported();
  void unlistableDirectoryHasNoSubDirectoryLines();
};

void TestDirectoryListBox::linesOfNestedTree() {
  WorkingDirectory dir;
  const fs::path current = dir.path() / "games" / "Hudson Soft";
  QVERIFY(MakeEntries(
      dir.path(),
      {"games/", "games/Hudson Soft/", "games/Hudson Soft/zeta/", "games/Hudson Soft/Alpha/",
       "games/Hudson Soft/beta/", "games/Hudson Soft/Zulu/", "games/Hudson Soft/.hidden/",
       "games/Hudson Soft/file.txt", "games/other/", "games/Hudson Soft/linked -> ../other",
       "games/Hudson Soft/dangling -> ../missing"}));
  TDirectoryListBox list;
  QVERIFY(WaitForReading(list));
  list.setDirectory(current.string());
  QVERIFY(WaitForReading(list));

  std::vector<Line> expected = PathLines(current);
  const int level = static_cast<int>(expected.size());
  for (const char* sub : {"Alpha", "beta", "linked", "zeta", "Zulu"}) {
    expected.push_back({sub, level, DirectoryLineKind::Closed});
  }
  CompareLines(Lines(list), expected);
  QCOMPARE(list.currentDirectoryRow(), level - 1);
  QCOMPARE(list.currentIndex().row(), level - 1);
  QVERIFY(list.selectionModel()->isRowSelected(level - 1, QModelIndex()));
  QCOMPARE(list.model()->index(level - 1, 0).data().toString(), QString("Hudson Soft"));

  // Each kind of line has a picture of its own, the same for every line of that kind.
  auto picture = [&](int row) {
    return list.model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
  };
  QVERIFY(!picture(0).isNull());
  QCOMPARE(picture(1), picture(0));
  QVERIFY(picture(level - 1) != picture(0));
  QVERIFY(picture(level) != picture(0));
  QVERIFY(picture(level) != picture(level - 1));
  QCOMPARE(picture(level + 1), picture(level));
}

void TestDirectoryListBox::linesAtRoot() {
  WorkingDirectory dir;
  TDirectoryListBox list;
  QVERIFY(WaitForReading(list));
  list.setDirectory("/");
  QVERIFY(WaitForReading(list));

  QCOMPARE(list.lineText(0), std::string("/"));
  QCOMPARE(list.lineKind(0), DirectoryLineKind::Current);
  QCOMPARE(list.currentDirectoryRow(), 0);
  const int tmp = RowOf(list, "tmp");
  QVERIFY(tmp > 0);
  QCOMPARE(list.lineLevel(tmp), 1);
  QCOMPARE(list.lineKind(tmp), DirectoryLineKind::Closed);
}

void TestDirectoryListBox::indentationShowsOnScreen() {
  // Two lines that look alike, one level apart: the deeper one is drawn one step further right.
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"x/", "x/x/", "x/x/x/"}));
  fs::current_path(dir.path() / "x" / "x" / "x");
  TDirectoryListBox list;
  QVERIFY(WaitForReading(list));
  list.setItemHeight(16);
  list.resize(400, 600);
  list.show();
  QVERIFY(WaitForReading(list));
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  const int upper = list.currentDirectoryRow() - 2, lower = upper + 1;
  QCOMPARE(list.lineText(upper), std::string("x"));
  QCOMPARE(list.lineText(lower), std::string("x"));

  const QImage image = list.viewport()->grab().toImage();
  const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
  auto firstInk = [&](int row) {
    const QRect line = list.visualRect(list.model()->index(row, 0));
    for (int x = 0; x < image.width(); ++x) {
      for (int y = line.top(); y <= line.bottom(); ++y) {
        if (image.pixel(x, y) != background) return x;
      }
    }
    return -1;
  };
  QCOMPARE(list.visualRect(list.model()->index(lower, 0)).height(), 16);
  QVERIFY(firstInk(upper) >= 0);
  QCOMPARE(firstInk(lower) - firstInk(upper), ListItemDelegate::kIndentStep);
}

void TestDirectoryListBox::singleClickOnlyMovesHighlight() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"sub/"}));
  Browser browser;
  QVERIFY(browser.read());
  const int sub = RowOf(*browser.dirs, "sub");

  QTest::mouseClick(browser.dirs->viewport(), Qt::LeftButton, {}, CentreOfRow(*browser.dirs, sub));

  QCOMPARE(browser.dirs->currentIndex().row(), sub);
  VerifyAllIn(*browser.dirs, *browser.files, dir.path().string());
}

void TestDirectoryListBox::doubleClickOpensSubDirectory() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"sub/", "sub/inner/", "sub/game.pce"}));
  Browser browser;
  QVERIFY(browser.read());

  QTest::mouseDClick(browser.dirs->viewport(), Qt::LeftButton, {},
                     CentreOfRow(*browser.dirs, RowOf(*browser.dirs, "sub")));
  QVERIFY(browser.read());

  VerifyAllIn(*browser.dirs, *browser.files, (dir.path() / "sub").string());
  QCOMPARE(browser.dirs->lineKind(RowOf(*browser.dirs, "sub")), DirectoryLineKind::Current);
  QCOMPARE(browser.dirs->currentIndex().row(), browser.dirs->currentDirectoryRow());
  QCOMPARE(browser.files->count(), 1);
  QCOMPARE(browser.files->entry(0), std::string("game.pce"));
}

void TestDirectoryListBox::enterOpensPathLineAndRoot() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"a/", "a/b/"}));
  fs::current_path(dir.path() / "a" / "b");
  Browser browser;
  QVERIFY(browser.read());

  // Up one line from the current one: its parent "a".
  QTest::keyClick(browser.dirs, Qt::Key_Up);
  QCOMPARE(browser.dirs->directory(), (dir.path() / "a" / "b").string());  // only highlighted
  QTest::keyClick(browser.dirs, Qt::Key_Return);
  QVERIFY(browser.read());
  VerifyAllIn(*browser.dirs, *browser.files, (dir.path() / "a").string());
  QCOMPARE(RowOf(*browser.dirs, "b"), browser.dirs->currentDirectoryRow() + 1);

  QTest::keyClick(browser.dirs, Qt::Key_Home);
  QTest::keyClick(browser.dirs, Qt::Key_Enter);
  QVERIFY(browser.read());
  VerifyAllIn(*browser.dirs, *browser.files, "/");
}

void TestDirectoryListBox::nameInAnyBytesOpensExactly() {
  WorkingDirectory dir;
  const std::string name = "bad\xff\xfe dir";
  fs::create_directory(dir.path() / name);
  WriteBytes(dir.path() / name / "game.pce", "");
  Browser browser;
  QVERIFY(browser.read());
  const int row = RowOf(*browser.dirs, name);
  QVERIFY(row > 0);
  QVERIFY(
      browser.dirs->model()->index(row, 0).data().toString().contains(QChar::ReplacementCharacter));

  browser.dirs->openItem(row);
  QVERIFY(browser.read());
  VerifyAllIn(*browser.dirs, *browser.files, (dir.path() / name).string());
  QCOMPARE(browser.dirs->lineText(browser.dirs->currentDirectoryRow()), name);
  QCOMPARE(browser.files->count(), 1);
}

// A folder's name that a right-to-left override would turn around reads as what it is, on its
// sub-directory line and, once entered, on its path line; Hebrew stays Hebrew.
void TestDirectoryListBox::bidiNameShowsByCodePointAndOpensExactly() {
  WorkingDirectory dir;
  const std::string name = "holiday\u202Eecp";
  const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD";
  fs::create_directory(dir.path() / name);
  fs::create_directory(dir.path() / hebrew);
  WriteBytes(dir.path() / name / "game.pce", "");
  Browser browser;
  QVERIFY(browser.read());
  const int row = RowOf(*browser.dirs, name);
  QVERIFY(row > 0);
  QCOMPARE(browser.dirs->model()->index(row, 0).data().toString(), QString("holiday\\u202Eecp"));
  const int hebrewRow = RowOf(*browser.dirs, hebrew);
  QVERIFY(hebrewRow > 0);
  QCOMPARE(browser.dirs->model()->index(hebrewRow, 0).data().toString(),
           QString::fromStdString(hebrew));

  browser.dirs->openItem(row);
  QVERIFY(browser.read());
  VerifyAllIn(*browser.dirs, *browser.files, (dir.path() / name).string());
  const int current = browser.dirs->currentDirectoryRow();
  QCOMPARE(browser.dirs->lineText(current), name);
  QCOMPARE(browser.dirs->model()->index(current, 0).data().toString(),
           QString("holiday\\u202Eecp"));
}

void TestDirectoryListBox::openingTheCurrentLineReadsNothing() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"old/", "old.pce"}));
  Browser browser;
  QVERIFY(browser.read());
  const int lines = browser.dirs->count();
  QVERIFY(MakeEntries(dir.path(), {"new/", "new.pce"}));

  browser.dirs->openItem(browser.dirs->currentDirectoryRow());
  QVERIFY(browser.read());
  QTest::mouseDClick(browser.dirs->viewport(), Qt::LeftButton, {},
                     CentreOfRow(*browser.dirs, browser.dirs->currentDirectoryRow()));
  QVERIFY(browser.read());

  QCOMPARE(browser.dirs->count(), lines);
  QCOMPARE(RowOf(*browser.dirs, "new"), -1);
  QCOMPARE(browser.files->count(), 1);
}

void TestDirectoryListBox::directoryChangeReachesFileList() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"one/", "one/a.pce", "one/b.iso", "two/", "two/c.pce"}));
  Browser browser;
  QVERIFY(browser.read());

  browser.dirs->setDirectory((dir.path() / "one").string());
  QVERIFY(browser.read());
  VerifyAllIn(*browser.dirs, *browser.files, (dir.path() / "one").string());
  QCOMPARE(browser.files->entry(0), std::string("a.pce"));

  browser.files->setMask(QStringLiteral("*.iso"));
  QVERIFY(browser.read());
  VerifyAllIn(*browser.dirs, *browser.files, (dir.path() / "one").string());
  QCOMPARE(browser.files->entry(0), std::string("b.iso"));

  browser.dirs->setDirectory((dir.path() / "two").string());
  QVERIFY(browser.read());
  VerifyAllIn(*browser.dirs, *browser.files, (dir.path() / "two").string());
  QCOMPARE(browser.files->count(), 0);
}

void TestDirectoryListBox::relativeAndDotDotPathsBecomeAbsolute() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"a/", "a/b/"}));
  Browser browser;
  QVERIFY(browser.read());

  browser.dirs->setDirectory("a/b");
  QVERIFY(browser.read());
  VerifyAllIn(*browser.dirs, *browser.files, (dir.path() / "a" / "b").string());
  browser.dirs->setDirectory("..");
  QVERIFY(browser.read());
  VerifyAllIn(*browser.dirs, *browser.files, (dir.path() / "a").string());
}

void TestDirectoryListBox::vanishedDirectoryIsReportedAndChangesNothing() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"gone/", "stay.pce"}));
  Browser browser;
  QVERIFY(browser.read());
  const std::vector<Line> before = Lines(*browser.dirs);
  fs::remove(dir.path() / "gone");

  browser.dirs->openItem(RowOf(*browser.dirs, "gone"));
  QVERIFY(browser.dirs->isOpening());
  QVERIFY(browser.read());
  QCOMPARE(CapturedErrors::TakeMessage(), std::string("Invalid filename"));
  CompareLines(Lines(*browser.dirs), before);
  VerifyAllIn(*browser.dirs, *browser.files, dir.path().string());
  QCOMPARE(browser.files->count(), 1);
}

void TestDirectoryListBox::failedOpeningReachesTheErrorReport() {
  // What the double click or the Enter key raises ends in the application's error report,
  // and the list goes on working.
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"gone/", "here/"}));
  Browser browser;
  QVERIFY(browser.read());
  const QPoint gone = CentreOfRow(*browser.dirs, RowOf(*browser.dirs, "gone"));
  fs::remove(dir.path() / "gone");

  QTest::mouseClick(browser.dirs->viewport(), Qt::LeftButton, {}, gone);
  QTest::keyClick(browser.dirs, Qt::Key_Return);
  QVERIFY(browser.read());
  QCOMPARE(CapturedErrors::TakeMessage(), std::string("Invalid filename"));
  QTest::mouseDClick(browser.dirs->viewport(), Qt::LeftButton, {}, gone);
  QVERIFY(browser.read());
  QCOMPARE(CapturedErrors::TakeMessage(), std::string("Invalid filename"));
  VerifyAllIn(*browser.dirs, *browser.files, dir.path().string());

  const QPoint here = CentreOfRow(*browser.dirs, RowOf(*browser.dirs, "here"));
  QTest::mouseDClick(browser.dirs->viewport(), Qt::LeftButton, {}, here);
  QVERIFY(browser.read());
  QCOMPARE(CapturedErrors::TakeMessage(), std::string());
  VerifyAllIn(*browser.dirs, *browser.files, (dir.path() / "here").string());
}

void TestDirectoryListBox::pathThroughFileIsReported() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"file"}));
  TDirectoryListBox list;
  QVERIFY(WaitForReading(list));

  list.setDirectory((dir.path() / "file" / "sub").string());
  QVERIFY(WaitForReading(list));
  QCOMPARE(CapturedErrors::TakeMessage(), std::string("Invalid filename"));
  QCOMPARE(list.directory(), dir.path().string());
}

void TestDirectoryListBox::deniedDirectoryIsReported() {
  WorkingDirectory dir;
  OpenToEveryone(dir.path());
  QVERIFY(MakeEntries(dir.path(), {"locked/"}));
  fs::permissions(dir.path() / "locked", fs::perms::none);

  const int result = ExitCodeAsUnprivilegedUser("denied-folder", dir.path());
  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  QCOMPARE(result, 0);
}

void TestDirectoryListBox::unlistableDirectoryHasNoSubDirectoryLines() {
  WorkingDirectory dir;
  OpenToEveryone(dir.path());
  QVERIFY(MakeEntries(dir.path(), {"locked/", "locked/inner/"}));
  fs::permissions(dir.path() / "locked",
                  fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);

  const int result = ExitCodeAsUnprivilegedUser("unlistable-folder-lines", dir.path());
  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  QCOMPARE(result, 0);
}

QTEST_ERROR_REPORT_MAIN(TestDirectoryListBox)
#include "tst_directory_list_box.moc"
