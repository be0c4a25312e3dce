// The file list: which entries a mask lists and in what order, the selection and the file
// name, how a name is shown, drawn and read out, when the list is read, and how it fails.
#include <QAccessible>
#include <QTest>

#include "browser_fixtures.h"
#include "controls/file_list_box.h"
#include "platform/errors/error_classes.h"
#include "platform/folders/paths.h"
#include "platform/threads/bounded_threads.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

void SelectRow(TFileListBox& list, int row) {
  const QRect line = list.visualRect(list.model()->index(row, 0));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, line.center());
}

}  // namespace

class TestFileListBox : public QObject {
  Q_OBJECT

 private slots:
  void masksList_data();
  void masksList();
  void invalidUtf8NameIsHandedOnExactly();
  void namesShowAsWhatTheyAre_data();
  void namesShowAsWhatTheyAre();
  void readsWhenFirstShown();
  void sameMaskKeepsSelectionAndReadsNothing();
  void otherMaskEmptiesSelection();
  void sameDirectoryReadsNothing();
  void readingMakesTheDirectoryCurrent();
  void fileNameAtRootHasOneSeparator();
  void itemHeightIsHonoured();
  void paletteBaseIsTheBackground();
  void deletedFileStaysListed();
  void vanishedDirectoryIsReportedAndKeepsTheList();
  void unlistableDirectoryGivesEmptyList();
  void whileOpeningTheSelectionStaysAndOnceReadNoneIs();
  void anotherChangeAbandonsTheReading();
};

void TestFileListBox::masksList_data() {
  QTest::addColumn<QList<QByteArray>>("entries");
  QTest::addColumn<QString>("mask");
  QTest::addColumn<QList<QByteArray>>("listed");

  using L = QList<QByteArray>;
  QTest::newRow("*.pce, mixed case")
      << L{"b.pce", "A.PCE", "c.Pce", "D.pce", "d.iso", "e.pce.bak", "pce", "xpce"} << "*.pce"
      << L{"A.PCE", "b.pce", "c.Pce", "D.pce"};
  QTest::newRow("names that differ only in case stand in the order of their bytes")
      << L{"game.pce", "Game.pce", "gAME.pce", "GAME.pce", "gamf.pce"} << "*.pce"
      << L{"GAME.pce", "Game.pce", "gAME.pce", "game.pce", "gamf.pce"};
  QTest::newRow("*.iso") << L{"game.ISO", "x.pce", "y.iso", "z.iso2"} << "*.iso"
                         << L{"game.ISO", "y.iso"};
  QTest::newRow("system cards")
      << L{"syscard1.pce", "cdrom30.pce", "syscard3.pce", "cdcard.pce", "cdrom10.pce",
           "syscard2.pce", "cdrom20.pce", "syscard4.pce", "game.pce"}
      << "syscard3.pce;syscard2.pce;syscard1.pce;cdrom30.pce;cdrom20.pce;cdrom10.pce;cdcard.pce"
      << L{"cdcard.pce",   "cdrom10.pce",  "cdrom20.pce", "cdrom30.pce",
           "syscard1.pce", "syscard2.pce", "syscard3.pce"};
  QTest::newRow("plain name") << L{"cdcard.pce", "cdcard2.pce", "xcdcard.pce", "cdcard.pce.bak"}
                              << "cdcard.pce" << L{"cdcard.pce"};
  QTest::newRow("plain name, other case") << L{"CdCard.PCE"} << "cdcard.pce" << L{"CdCard.PCE"};
  QTest::newRow("no match") << L{"a.txt", "b.iso"} << "*.pce" << L{};
  QTest::newRow("empty folder") << L{} << "*.pce" << L{};
  QTest::newRow("hidden files and directories left out")
      << L{".hidden.pce", "x.pce/", "sub/", "real.pce", "pipe.pce|"} << "*.pce" << L{"real.pce"};
  QTest::newRow("symbolic links count by their target")
      << L{"target.bin", "link.pce -> target.bin", "folder/", "folderlink.pce -> folder",
           "dangling.pce -> missing"}
      << "*.pce" << L{"link.pce"};
  QTest::newRow("question mark is one character")
      << L{"game1.pce", "game12.pce", "game.pce"} << "game?.pce" << L{"game1.pce"};
  QTest::newRow("star inside") << L{"ab.pce", "a-long-b.pce", "ba.pce"} << "a*b.pce"
                               << L{"a-long-b.pce", "ab.pce"};
  QTest::newRow("several patterns make one sorted list")
      << L{"b.pce", "a.iso", "C.iso", "d.txt"} << "*.iso;*.pce" << L{"a.iso", "b.pce", "C.iso"};
  QTest::newRow("a name matched by two patterns is listed once")
      << L{"a.pce"} << "*.pce;a.*" << L{"a.pce"};
  QTest::newRow("any extension includes none")
      << L{"README", "a.b", "c.d.e"} << "*.*" << L{"a.b", "c.d.e", "README"};
  QTest::newRow("empty mask lists nothing") << L{"a.pce"} << "" << L{};
}

void TestFileListBox::masksList() {
  QFETCH(QList<QByteArray>, entries);
  QFETCH(QString, mask);
  QFETCH(QList<QByteArray>, listed);
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), entries));
  TFileListBox list;
  list.setMask(mask);
  QVERIFY(WaitForReading(list));
  list.show();
  QVERIFY(WaitForReading(list));

  QCOMPARE(Entries(list), listed);
  QCOMPARE(list.fileName(), std::string());
}

void TestFileListBox::invalidUtf8NameIsHandedOnExactly() {
  WorkingDirectory dir;
  const std::string name = "bad\xff\xfe name.pce";
  WriteBytes(dir.path() / name, "");
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.count(), 1);

  QVERIFY(list.model()->index(0, 0).data().toString().contains(QChar::ReplacementCharacter));
  SelectRow(list, 0);
  QCOMPARE(list.fileName(), JoinPath(dir.path().string(), name));
  QVERIFY(fs::exists(list.fileName()));
}

void TestFileListBox::namesShowAsWhatTheyAre_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("shown");
  QTest::newRow("right-to-left override")
      << QString::fromUtf8("holiday\u202Eecp.pce") << QString("holiday\\u202Eecp.pce");
  QTest::newRow("right-to-left mark")
      << QString::fromUtf8("game\u200F.pce") << QString("game\\u200F.pce");
  QTest::newRow("left-to-right isolate")
      << QString::fromUtf8("\u2066abc.pce") << QString("\\u2066abc.pce");
  QTest::newRow("zero-width space")
      << QString::fromUtf8("a\u200Bb.pce") << QString("a\\u200Bb.pce");
  QTest::newRow("no-break space") << QString::fromUtf8("a\u00A0b.pce") << QString("a\\u00A0b.pce");
  QTest::newRow("tab") << QString("tab\tname.pce") << QString("tab\\tname.pce");
  QTest::newRow("Hebrew") << QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD.pce")
                          << QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD.pce");
  QTest::newRow("Arabic") << QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627.pce")
                          << QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627.pce");
  QTest::newRow("Japanese") << QString::fromUtf8("\u65E5\u672C\u8A9E.pce")
                            << QString::fromUtf8("\u65E5\u672C\u8A9E.pce");
}

// The list shows, draws and reads out a name so that it cannot pass for another one; the
// emulator still gets the exact name.
void TestFileListBox::namesShowAsWhatTheyAre() {
  QFETCH(QString, name);
  QFETCH(QString, shown);
  WorkingDirectory dir;
  const std::string bytes = name.toStdString();
  fs::create_directories(dir.path() / "named" / "written");
  WriteBytes(dir.path() / "named" / bytes, "");
  // The shown text as a name of its own, listed by a second list, to draw the same line.
  WriteBytes(dir.path() / "named" / "written" / shown.toStdString(), "");

  TFileListBox list;
  list.setDirectory((dir.path() / "named").string());
  list.resize(200, 60);
  list.show();
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.count(), 1);
  QCOMPARE(list.model()->index(0, 0).data().toString(), shown);

  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list);
  QVERIFY(accessible != nullptr);
  QCOMPARE(accessible->childCount(), 1);
  QCOMPARE(accessible->child(0)->text(QAccessible::Name), shown);

  TFileListBox written;
  written.setDirectory((dir.path() / "named" / "written").string());
  written.resize(list.size());
  written.show();
  QVERIFY(WaitForReading(written));
  QCOMPARE(written.model()->index(0, 0).data().toString(), shown);
  QCOMPARE(list.viewport()->grab().toImage(), written.viewport()->grab().toImage());

  SelectRow(list, 0);
  QCOMPARE(list.fileName(), JoinPath((dir.path() / "named").string(), bytes));
  QVERIFY(fs::exists(list.fileName()));
}

void TestFileListBox::readsWhenFirstShown() {
  WorkingDirectory dir;
  TFileListBox list;
  QVERIFY(MakeEntries(dir.path(), {"a.pce", "b.iso"}));
  list.setMask("*.iso");  // before the window opens: stored, read when it opens
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.count(), 0);

  list.show();
  QVERIFY(WaitForReading(list));
  QCOMPARE(Entries(list), QList<QByteArray>{"b.iso"});
  QCOMPARE(list.mask(), QString("*.iso"));
}

void TestFileListBox::sameMaskKeepsSelectionAndReadsNothing() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"a.pce", "b.pce"}));
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  SelectRow(list, 1);
  QCOMPARE(list.fileName(), (dir.path() / "b.pce").string());
  QVERIFY(MakeEntries(dir.path(), {"0.pce"}));

  list.setMask(QStringLiteral("*.pce"));
  QVERIFY(WaitForReading(list));

  QCOMPARE(list.fileName(), (dir.path() / "b.pce").string());
  QCOMPARE(Entries(list), (QList<QByteArray>{"a.pce", "b.pce"}));
}

void TestFileListBox::otherMaskEmptiesSelection() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"a.pce", "b.iso"}));
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  SelectRow(list, 0);
  QCOMPARE(list.fileName(), (dir.path() / "a.pce").string());

  list.setMask(QStringLiteral("*.iso"));
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.fileName(), std::string());
  list.setMask(QStringLiteral("*.pce"));
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.fileName(), std::string());
  // Differs from the mask in force by case only: still another text, so read afresh.
  SelectRow(list, 0);
  list.setMask(QStringLiteral("*.PCE"));
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.fileName(), std::string());
}

void TestFileListBox::sameDirectoryReadsNothing() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"a.pce"}));
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  QVERIFY(MakeEntries(dir.path(), {"b.pce"}));

  list.setDirectory(dir.path().string());
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.count(), 1);
}

void TestFileListBox::readingMakesTheDirectoryCurrent() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"one/", "one/x.pce", "two/"}));
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  const std::string one = (dir.path() / "one").string();

  list.setDirectory(one);
  QVERIFY(WaitForReading(list));
  QCOMPARE(Cwd(), one);
  QCOMPARE(Entries(list), QList<QByteArray>{"x.pce"});

  fs::current_path(dir.path() / "two");
  list.setMask(QStringLiteral("*.p?e"));
  QVERIFY(WaitForReading(list));
  QCOMPARE(Cwd(), one);
  QCOMPARE(list.directory(), one);
}

void TestFileListBox::fileNameAtRootHasOneSeparator() {
  const fs::path file = fs::path("/") / ("kobalnch-test-" + std::to_string(getpid()) + ".pce");
  std::error_code error;
  WriteBytes(file, "");
  if (!fs::exists(file)) QSKIP("the root directory is not writable here");
  const struct Remove {
    fs::path file;
    ~Remove() { fs::remove(file); }
  } remove{file};
  WorkingDirectory dir;
  TFileListBox list;
  list.setMask(QString::fromStdString(file.filename().string()));
  QVERIFY(WaitForReading(list));
  list.setDirectory("/");
  QVERIFY(WaitForReading(list));
  list.show();
  QVERIFY(WaitForReading(list));
  QCOMPARE(list.count(), 1);

  SelectRow(list, 0);
  QCOMPARE(list.fileName(), file.string());
  QCOMPARE(FileNamePart(list.fileName()), file.filename().string());
}

void TestFileListBox::itemHeightIsHonoured() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"a.pce", "b.pce", "c.pce"}));
  TFileListBox list;
  QVERIFY(list.setProperty("itemHeight", 16));  // as a form definition sets it
  list.show();
  QVERIFY(WaitForReading(list));

  QCOMPARE(list.itemHeight(), 16);
  QCOMPARE(list.visualRect(list.model()->index(0, 0)).height(), 16);
  QCOMPARE(list.visualRect(list.model()->index(2, 0)).top(), 32);
}

void TestFileListBox::paletteBaseIsTheBackground() {
  WorkingDirectory dir;
  TFileListBox list;
  QPalette palette = list.palette();
  palette.setColor(QPalette::Base, QColor(128, 128, 128));
  list.setPalette(palette);
  list.resize(187, 163);
  list.show();
  QVERIFY(WaitForReading(list));
  QVERIFY(QTest::qWaitForWindowExposed(&list));

  const QImage image = list.viewport()->grab().toImage();
  QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(128, 128, 128));
}

void TestFileListBox::deletedFileStaysListed() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"gone.pce"}));
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  fs::remove(dir.path() / "gone.pce");

  SelectRow(list, 0);
  QCOMPARE(list.fileName(), (dir.path() / "gone.pce").string());
}

void TestFileListBox::vanishedDirectoryIsReportedAndKeepsTheList() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"a.pce", "gone/"}));
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  list.setDirectory((dir.path() / "gone").string());
  QVERIFY(WaitForReading(list));
  fs::current_path(dir.path());
  fs::remove(dir.path() / "gone");
  CapturedErrors::TakeMessage();

  list.setMask(QStringLiteral("*.iso"));
  QVERIFY(WaitForReading(list));
  QCOMPARE(CapturedErrors::TakeMessage(), std::string("Invalid filename"));
  QCOMPARE(Cwd(), dir.path().string());
}

void TestFileListBox::unlistableDirectoryGivesEmptyList() {
  // Entering is allowed (x) but reading the entries is not (no r).
  WorkingDirectory dir;
  OpenToEveryone(dir.path());
  QVERIFY(MakeEntries(dir.path(), {"a.pce", "locked/", "locked/b.pce"}));
  fs::permissions(dir.path() / "locked",
                  fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);

  const int result = ExitCodeAsUnprivilegedUser("unlistable-folder-files", dir.path());
  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  QCOMPARE(result, 0);
}

void TestFileListBox::whileOpeningTheSelectionStaysAndOnceReadNoneIs() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"a.pce", "other/", "other/b.pce"}));
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  SelectRow(list, 0);
  QCOMPARE(list.fileName(), (dir.path() / "a.pce").string());

  // The entries come through the event loop, so until it runs the folder is being opened: the
  // folder shown and its selection stay, and a Run launches the game selected there.
  list.setDirectory((dir.path() / "other").string());
  QVERIFY(list.isReading());
  QCOMPARE(list.fileName(), (dir.path() / "a.pce").string());
  QCOMPARE(list.directory(), dir.path().string());
  // A reading shows a busy pointer only once it lasts long enough to be seen.
  QCOMPARE(list.viewport()->cursor().shape(), Qt::ArrowCursor);

  QVERIFY(WaitForReading(list));
  QCOMPARE(Cwd(), (dir.path() / "other").string());
  QCOMPARE(Entries(list), QList<QByteArray>{"b.pce"});
  QCOMPARE(list.fileName(), std::string());
  QCOMPARE(list.viewport()->cursor().shape(), Qt::ArrowCursor);
}

void TestFileListBox::anotherChangeAbandonsTheReading() {
  WorkingDirectory dir;
  QVERIFY(MakeEntries(dir.path(), {"a.pce", "b.iso", "one/", "one/c.pce"}));
  TFileListBox list;
  list.show();
  QVERIFY(WaitForReading(list));
  QSignalSpy finished(&list, &TFileListBox::readingFinished);

  list.setMask(QStringLiteral("*.iso"));
  list.setDirectory((dir.path() / "one").string());
  list.setMask(QStringLiteral("*.pce"));
  QVERIFY(WaitForReading(list));
  // The readings given up never reach the list, however late they end: once their threads have
  // ended, all they handed back is in the event loop.
  QVERIFY(QTest::qWaitFor([] { return LaneThreadsRunning() == 0; }));
  QCoreApplication::processEvents();
  QCOMPARE(finished.count(), 1);
  QCOMPARE(Entries(list), QList<QByteArray>{"c.pce"});
}

QTEST_ERROR_REPORT_MAIN(TestFileListBox)
#include "tst_file_list_box.moc"
