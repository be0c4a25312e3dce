// The Run action from the window to the running emulator: the options and the selected file
// read from the controls, the Command box, the batch file beside the game, the stub emulator's
// record, and the Run button's caption.
#include <QCheckBox>
#include <QRadioButton>

#include "run_fixtures.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

const std::string kDefaults = "Ko-Ba! -v 2 -s -1 -e 0 -d 0 ";

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The stub's record for a launch in `directory` with `command`'s switches and file.
std::vector<std::string> ExpectedRecord(const fs::path& directory, const std::string& command) {
  std::vector<std::string> record{directory.string()};
  const std::vector<std::string> words = Words(command);
  record.insert(record.end(), words.begin() + 1, words.end());  // without the program's name
  return record;
}

}  // namespace

class TestRunAction : public QObject {
  Q_OBJECT

 private slots:
  void defaultsLaunchTheSelectedGame();
  void optionsReadFromTheWindow_data();
  void optionsReadFromTheWindow();
  void otherWaysDoWhatTheButtonDoes_data();
  void otherWaysDoWhatTheButtonDoes();
  void switchingModeAfterSelectingRunsWithoutAFile();
  void nothingSelectedStillLaunches();
  void commandBoxShapes_data();
  void commandBoxShapes();
  void unusualNameIsOneExactArgument();
  void nameWithLineBreakIsRefused();
  void nameBreakingTheCommandBoxNeverRuns_data();
  void nameBreakingTheCommandBoxNeverRuns();
  void unwritableBatchFileIsReportedAndNextRunSucceeds();
  void f5ReadsTheFolderAfresh();
  void runActsInTheShownFolderWhereverTheCurrentDirectoryIs();
  void eachRunKeepsTheBoxAsItWasWhenPressed();
};

void TestRunAction::defaultsLaunchTheSelectedGame() {
  RunFixture fixture({"game.pce", "other.pce"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  QCOMPARE(fixture.caption(), std::string("Run Ko-Ba!"));

  QVERIFY(fixture.run());

  const std::string command = kDefaults + "game.pce";
  QVERIFY2(fixture.waitForRuns(), "the emulator was not started");
  QCOMPARE(fixture.record(), ExpectedRecord(fixture.games(), command));
  QCOMPARE(fixture.batchFile(), command + "\r\n");
  QCOMPARE(fixture.memoText(), command);
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
}

// A game copied in while the window is open shows after F5, in the same folder, with nothing
// selected; the list never reads it on its own.
void TestRunAction::f5ReadsTheFolderAfresh() {
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  TFileListBox& files = *fixture.form().FileListBox1;
  QVERIFY(fixture.select("game.pce"));
  WriteBytes(fixture.games() / "copied.pce", "game");
  fs::create_directories(fixture.games() / "new folder");
  QCOMPARE(files.count(), 1);

  QTest::keyClick(fixture.form().FileListBox1, Qt::Key_F5);
  QVERIFY(WaitForReading(files));
  QCOMPARE(files.count(), 2);
  QCOMPARE(files.fileName(), std::string());
  QCOMPARE(fixture.form().DirectoryListBox1->directory(), fixture.games().string());
  QCOMPARE(
      fixture.form().DirectoryListBox1->lineText(fixture.form().DirectoryListBox1->count() - 1),
      std::string("new folder"));
  QVERIFY(fixture.select("copied.pce"));
  QVERIFY(fixture.run());
  QVERIFY(fixture.waitForRuns());
  QCOMPARE(fixture.record().back(), std::string("copied.pce"));
}

// The folder a Run acts in is the one the window shows, held by its descriptor: a change of the
// current directory (as a change of folder under way makes before its list arrives) moves
// neither go.Bat nor the emulator, nor where the emulator's local copy is looked for.
void TestRunAction::runActsInTheShownFolderWhereverTheCurrentDirectoryIs() {
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  const fs::path elsewhere = fixture.root() / "elsewhere";
  fs::create_directories(elsewhere);
  // The emulator only as the folder's local copy: found in the folder shown, not elsewhere.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", "/usr/bin:/bin");
  InstallStubEmulator(fixture.games());
  fs::current_path(elsewhere);
  RecordedReports reports;

  const bool answered = fixture.run();
  qputenv("PATH", path);
  fs::current_path(fixture.games());

  QVERIFY(answered);
  QCOMPARE(reports.afterLaunches(), QStringList());
  QVERIFY2(fixture.waitForRuns(), "the emulator was not started");
  QCOMPARE(fixture.record(), ExpectedRecord(fixture.games(), kDefaults + "game.pce"));
  QCOMPARE(fixture.batchFile(), kDefaults + "game.pce\r\n");
  QCOMPARE(FileNames(elsewhere), std::vector<std::string>{});
}

// Runs asked one after the other keep each the Command box as it was when Run was pressed, and
// run in the order asked, however fast the user types between them.
void TestRunAction::eachRunKeepsTheBoxAsItWasWhenPressed() {
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  const fs::path order = fixture.root() / "order";
  const auto line = [&](const char* word) {
    return QString::fromStdString("Ko-Ba!\necho " + std::string(word) + " >> '" + order.string() +
                                  "'");
  };
  fixture.form().RunMemo1->setPlainText(line("first"));
  RunFixture::click(*fixture.form().Bitbtn1);
  fixture.form().RunMemo1->setPlainText(line("second"));
  RunFixture::click(*fixture.form().Bitbtn1);

  QVERIFY(fixture.waitForAnswers(2));
  QVERIFY(fixture.waitForRuns(2));
  QVERIFY(WaitFor([&] { return ReadBytes(order).size() >= 13; }));
  std::string lines = ReadBytes(order);
  QVERIFY2(lines == "first\nsecond\n" || lines == "second\nfirst\n", lines.c_str());
  QCOMPARE(fixture.batchFile(),
           kDefaults + "game.pce\r\necho second >> '" + order.string() + "'\r\n");
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
}

Q_DECLARE_METATYPE(std::string)

void TestRunAction::optionsReadFromTheWindow_data() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("video");
  QTest::addColumn<QStringList>("toggled");
  QTest::addColumn<QString>("game");
  QTest::addColumn<QString>("command");

  QTest::newRow("ISO emulation") << "RadioButton2"
                                 << "Video2" << QStringList{} << "game.iso"
                                 << "Ko-Ba! -c2 -v 2 -s -1 -e 0 -d 0 game.iso";
  QTest::newRow("CD emulation") << "RadioButton3"
                                << "Video2" << QStringList{} << "syscard3.pce"
                                << "Ko-Ba! -c1 -v 2 -s -1 -e 0 -d 0 syscard3.pce";
  for (int video = 0; video <= 4; ++video) {
    QTest::addRow("video %d", video)
        << "RadioButton1" << QString("Video%1").arg(video) << QStringList{} << "game.pce"
        << QString("Ko-Ba! -v %1 -s -1 -e 0 -d 0 game.pce").arg(video);
  }
  QTest::newRow("sound off") << "RadioButton1"
                             << "Video2" << QStringList{"SoundCheck1"} << "game.pce"
                             << "Ko-Ba! -v 2 -s 0 -e 0 -d 0 game.pce";
  QTest::newRow("eagle on") << "RadioButton1"
                            << "Video2" << QStringList{"EagleCheck1"} << "game.pce"
                            << "Ko-Ba! -v 2 -s -1 -e 1 -d 0 game.pce";
  QTest::newRow("breakpoint on") << "RadioButton1"
                                 << "Video2" << QStringList{"BreakCheck1"} << "game.pce"
                                 << "Ko-Ba! -v 2 -s -1 -e 0 -d 1 game.pce";
  QTest::newRow("everything changed")
      << "RadioButton2"
      << "Video0" << QStringList{"SoundCheck1", "EagleCheck1", "BreakCheck1"} << "game.iso"
      << "Ko-Ba! -c2 -v 0 -s 0 -e 1 -d 1 game.iso";
}

void TestRunAction::optionsReadFromTheWindow() {
  QFETCH(QString, mode);
  QFETCH(QString, video);
  QFETCH(QStringList, toggled);
  QFETCH(QString, game);
  QFETCH(QString, command);
  RunFixture fixture({"game.pce", "game.iso", "syscard3.pce"});
  QVERIFY(fixture.open().ready());
  TForm1& form = fixture.form();

  RunFixture::click(*form.findChild<QRadioButton*>(mode));
  RunFixture::click(*form.findChild<QRadioButton*>(video));
  for (const QString& box : toggled) RunFixture::click(*form.findChild<QCheckBox*>(box));
  QVERIFY(fixture.select(game.toStdString()));
  QVERIFY(fixture.run());

  QVERIFY(fixture.waitForRuns());
  QCOMPARE(fixture.memoText(), command.toStdString());
  QCOMPARE(fixture.record(), ExpectedRecord(fixture.games(), command.toStdString()));
}

// The File menu's Run item, and Enter or a double click on the selected game.
void TestRunAction::otherWaysDoWhatTheButtonDoes_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("menu item") << "menu item";
  QTest::newRow("Enter on the game") << "Enter";
  QTest::newRow("keypad Enter on the game") << "keypad Enter";
  QTest::newRow("double click on the game") << "double click";
}

void TestRunAction::otherWaysDoWhatTheButtonDoes() {
  QFETCH(QString, way);
  RunFixture fixture({"another.pce", "game.pce"});
  QVERIFY(fixture.open().ready());
  RunFixture::click(*fixture.form().EagleCheck1);
  QVERIFY(fixture.select("game.pce"));

  TFileListBox& list = *fixture.form().FileListBox1;
  if (way == "menu item") fixture.form().RunKoBa1->trigger();
  if (way == "Enter") QTest::keyClick(&list, Qt::Key_Return);
  if (way == "keypad Enter") QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
  if (way == "double click") {
    const QPoint line = list.visualRect(list.model()->index(1, 0)).center();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, line);
  }
  QVERIFY(fixture.waitForAnswers(1));
  QVERIFY(fixture.waitForRuns(1));
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
  QCOMPARE(fixture.memoText(), std::string("Ko-Ba! -v 2 -s -1 -e 1 -d 0 game.pce"));
  const std::string byOtherWay = fixture.batchFile();
  const std::vector<std::string> recordByOtherWay = fixture.record();
  QVERIFY(fixture.run());
  QVERIFY(fixture.waitForRuns(2));

  QCOMPARE(byOtherWay, std::string("Ko-Ba! -v 2 -s -1 -e 1 -d 0 game.pce\r\n"));
  QCOMPARE(fixture.batchFile(), byOtherWay);
  QCOMPARE(fixture.record(), recordByOtherWay);
}

void TestRunAction::switchingModeAfterSelectingRunsWithoutAFile() {
  RunFixture fixture({"game.pce", "game.iso"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  RunFixture::click(*fixture.form().RadioButton2);
  QVERIFY(fixture.run());

  QVERIFY(fixture.waitForRuns());
  QCOMPARE(fixture.memoText(), std::string("Ko-Ba! -c2 -v 2 -s -1 -e 0 -d 0 "));
  QCOMPARE(fixture.record(), ExpectedRecord(fixture.games(), "Ko-Ba! -c2 -v 2 -s -1 -e 0 -d 0"));
}

void TestRunAction::nothingSelectedStillLaunches() {
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.run());
  QVERIFY(fixture.waitForRuns());
  QCOMPARE(fixture.batchFile(), kDefaults + "\r\n");
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
}

void TestRunAction::commandBoxShapes_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QByteArray>("written");
  const QString c = QString::fromStdString(kDefaults + "game.pce");
  const QByteArray b = QByteArray::fromStdString(kDefaults + "game.pce");
  QTest::newRow("trailing line break") << "Ko-Ba!\n" << c + "\n" << b + "\r\n";
  QTest::newRow("a line typed below")
      << "old command\n: typed" << c + "\n: typed" << b + "\r\n: typed\r\n";
  QTest::newRow("empty middle line")
      << "x\n\n: typed" << c + "\n\n: typed" << b + "\r\n\r\n: typed\r\n";
  QTest::newRow("emptied box") << "" << c << b + "\r\n";
}

void TestRunAction::commandBoxShapes() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(QByteArray, written);
  RunFixture fixture({"game.pce"});
  QVERIFY(fixture.open().ready());
  fixture.form().RunMemo1->setPlainText(typed);
  QVERIFY(fixture.select("game.pce"));
  QVERIFY(fixture.run());

  QVERIFY(fixture.waitForRuns());
  QCOMPARE(fixture.form().RunMemo1->toPlainText(), shown);
  QCOMPARE(QByteArray::fromStdString(fixture.batchFile()), written);
}

void TestRunAction::unusualNameIsOneExactArgument() {
  const std::string name = "My Game's \"Best\" $(touch INJECTED) (Ch\xc3\xa2teau).pce";
  RunFixture fixture({name});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select(name));
  QVERIFY(fixture.run());

  QVERIFY(fixture.waitForRuns());
  const std::vector<std::string> record = fixture.record();
  QCOMPARE(record.size(), std::size_t(10));
  QCOMPARE(record.back(), name);
  QVERIFY(!fs::exists(fixture.games() / "INJECTED"));
}

void TestRunAction::nameWithLineBreakIsRefused() {
  const std::string name = "two\nlines.pce";
  RunFixture fixture({name});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select(name));
  ShownReport report;
  AnswerNextReport(report);

  // Refused before anything is launched: the report comes before the click returns.
  RunFixture::click(*fixture.form().Bitbtn1);
  QCOMPARE(fixture.answers(), 0);

  QCOMPARE(report.text, QString("The file name \"two\\nlines.pce\" cannot be passed to the "
                                "emulator: it contains a line break or other control character."));
  QCOMPARE(report.icon, QMessageBox::Critical);
  QCOMPARE(fixture.caption(), std::string("Just A Moment..."));
  QCOMPARE(fixture.memoText(), std::string("Ko-Ba!"));
  QVERIFY(!fs::exists(fixture.games() / "go.Bat"));
  QVERIFY(!fixture.stubStarted());
}

// A name holding a character that the Command box takes as a break, or a noncharacter, is
// refused before anything reaches the box; the next launch, of another game, runs that game
// alone.
void TestRunAction::nameBreakingTheCommandBoxNeverRuns_data() {
  QTest::addColumn<QString>("breaking");
  QTest::addColumn<QString>("shownAs");
  QTest::addColumn<QString>("reason");
  const QString breaks = "it contains a character that would break the line in the Command box";
  const QString noncharacter =
      "it contains a character that is not a character of any text (a noncharacter)";
  QTest::newRow("paragraph separator") << QString(QChar(0x2029)) << "\\u2029" << breaks;
  QTest::newRow("line separator") << QString(QChar(0x2028)) << "\\u2028" << breaks;
  QTest::newRow("frame start") << QString(QChar(0xFDD0)) << "\\uFDD0" << breaks;
  QTest::newRow("frame end") << QString(QChar(0xFDD1)) << "\\uFDD1" << breaks;
  QTest::newRow("next line") << QString(QChar(0x0085)) << "\\u0085" << breaks;
  QTest::newRow("noncharacter") << QString(QChar(0xFDD2)) << "\\uFDD2" << noncharacter;
  const char32_t planeOne = 0x1FFFE;
  QTest::newRow("noncharacter of plane 1")
      << QString::fromUcs4(&planeOne, 1) << "\\U0001FFFE" << noncharacter;
}

void TestRunAction::nameBreakingTheCommandBoxNeverRuns() {
  QFETCH(QString, breaking);
  QFETCH(QString, shownAs);
  QFETCH(QString, reason);
  const std::string hostile = ("a" + breaking + "touch PWNED #.pce").toStdString();
  RunFixture fixture({"game.pce", hostile});
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select(hostile));
  ShownReport report;
  AnswerNextReport(report);
  RunFixture::click(*fixture.form().Bitbtn1);
  QCOMPARE(fixture.answers(), 0);

  QCOMPARE(report.text, "The file name \"a" + shownAs +
                            "touch PWNED #.pce\" cannot be passed to the emulator: " + reason +
                            ".");
  QCOMPARE(fixture.memoText(), std::string("Ko-Ba!"));
  QCOMPARE(fixture.form().RunMemo1->document()->blockCount(), 1);
  QVERIFY(!fs::exists(fixture.games() / "go.Bat"));

  QVERIFY(fixture.select("game.pce"));
  QVERIFY(fixture.run());
  QVERIFY(fixture.waitForRuns());
  const std::string command = kDefaults + "game.pce";
  QCOMPARE(fixture.batchFile(), command + "\r\n");
  QCOMPARE(fixture.record(), ExpectedRecord(fixture.games(), command));
  QCOMPARE(fixture.started(), 1);
  QVERIFY(!fs::exists(fixture.games() / "PWNED"));
}

void TestRunAction::unwritableBatchFileIsReportedAndNextRunSucceeds() {
  RunFixture fixture({"game.pce"});
  fs::create_directories(fixture.games() / "writable");
  WriteBytes(fixture.games() / "writable" / "next.pce", "game");
  // A folder in the batch file's place: it cannot be created, even by root.
  fs::create_directory(fixture.games() / "go.Bat");
  QVERIFY(fixture.open().ready());
  QVERIFY(fixture.select("game.pce"));
  ShownReport report;
  AnswerNextReport(report);

  QVERIFY(fixture.run());

  QCOMPARE(report.text, QString("Cannot create file go.Bat."));
  QCOMPARE(report.title, QString("tst_run_action"));
  QCOMPARE(report.icon, QMessageBox::Critical);
  QCOMPARE(fixture.memoText(), kDefaults + "game.pce");
  QCOMPARE(fixture.caption(), std::string("Just A Moment..."));
  QVERIFY(!fixture.stubStarted());

  // The program goes on: in a writable folder the next Run succeeds.
  fixture.form().DirectoryListBox1->setDirectory((fixture.games() / "writable").string());
  QVERIFY(fixture.select("next.pce"));
  QVERIFY(fixture.run());
  QVERIFY(fixture.waitForRuns());
  QCOMPARE(fixture.record(), ExpectedRecord(fixture.games() / "writable", kDefaults + "next.pce"));
  QCOMPARE(fixture.caption(), std::string("Press Run Button..."));
}

KOBALNCH_APP_TEST_MAIN(TestRunAction)
#include "tst_run_action.moc"
