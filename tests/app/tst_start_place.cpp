// The place the program starts in for a path on its command line: a folder, or a game image in
// its folder with the mode whose mask lists it; and the arguments the command line parser keeps.
#include <QTest>

#include <stdexcept>

#include "app/command_line_options.h"
#include "app/start_place.h"
#include "test_support.h"

using namespace kobalnch;
using kobalnch::test::WorkingDirectory;
using kobalnch::test::WriteBytes;

Q_DECLARE_METATYPE(std::string)

class TestStartPlace : public QObject {
  Q_OBJECT

 private slots:
  void gameImage_data();
  void gameImage();
  void folder();
  void refused_data();
  void refused();
  void enterFolder();
  void positionalBytes_data();
  void positionalBytes();
};

void TestStartPlace::gameImage_data() {
  QTest::addColumn<std::string>("path");
  QTest::addColumn<std::string>("folder");
  QTest::addColumn<std::string>("gameFile");
  QTest::addColumn<int>("mode");
  QTest::newRow("cartridge") << std::string("games/r-type.pce") << std::string("games")
                             << std::string("r-type.pce") << int(ceNone);
  QTest::newRow("cartridge, upper case") << std::string("games/BOMBER.PCE") << std::string("games")
                                         << std::string("BOMBER.PCE") << int(ceNone);
  QTest::newRow("CD image") << std::string("games/ys book.iso") << std::string("games")
                            << std::string("ys book.iso") << int(ceIso);
  QTest::newRow("system card") << std::string("games/syscard3.pce") << std::string("games")
                               << std::string("syscard3.pce") << int(ceCd);
  QTest::newRow("system card, upper case")
      << std::string("games/CDCARD.PCE") << std::string("games") << std::string("CDCARD.PCE")
      << int(ceCd);
  QTest::newRow("bare name") << std::string("here.pce") << std::string(".")
                             << std::string("here.pce") << int(ceNone);
#ifndef _WIN32
  // A backslash is a character of a name here, not a separator: the folder and the name split
  // at the same place.
  QTest::newRow("backslash in the name") << std::string("games/a\\b.pce") << std::string("games")
                                         << std::string("a\\b.pce") << int(ceNone);
#endif
  QTest::newRow("name not valid UTF-8") << std::string("games/\xff\xfe.iso") << std::string("games")
                                        << std::string("\xff\xfe.iso") << int(ceIso);
}

void TestStartPlace::gameImage() {
  QFETCH(std::string, path);
  QFETCH(std::string, folder);
  QFETCH(std::string, gameFile);
  QFETCH(int, mode);
  WorkingDirectory work;
  test::fs::create_directory("games");
  WriteBytes(path, "");
  const StartPlace place = StartPlaceFor(path);
  QCOMPARE(place.folder, folder);
  QCOMPARE(place.gameFile, gameFile);
  QCOMPARE(int(place.mode), mode);
}

void TestStartPlace::folder() {
  WorkingDirectory work;
  test::fs::create_directory("games.pce");  // a folder, whatever its name
  const StartPlace place = StartPlaceFor("games.pce");
  QCOMPARE(place.folder, std::string("games.pce"));
  QCOMPARE(place.gameFile, std::string());
  QCOMPARE(int(place.mode), int(ceNone));
}

void TestStartPlace::refused_data() {
  QTest::addColumn<std::string>("path");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing file") << std::string("missing.pce")
                                << "no such file or folder: missing.pce";
  QTest::newRow("missing folder") << std::string("no/such/folder")
                                  << "no such file or folder: no/such/folder";
  QTest::newRow("not a game image")
      << std::string("notes.txt") << "not a folder or a game image (*.pce, *.iso): notes.txt";
  QTest::newRow("a device") << std::string("/dev/null")
                            << "not a folder or a game image (*.pce, *.iso): /dev/null";
}

void TestStartPlace::refused() {
  QFETCH(std::string, path);
  QFETCH(QString, message);
  WorkingDirectory work;
  WriteBytes("notes.txt", "");
  try {
    StartPlaceFor(path);
    QFAIL("the path was taken");
  } catch (const std::runtime_error& error) {
    QCOMPARE(QString::fromStdString(error.what()), message);
  }
}

void TestStartPlace::enterFolder() {
  WorkingDirectory work;
  test::fs::create_directory("games");
  WriteBytes("games/game.pce", "");
  EnterStartPlace("games/game.pce");
  QCOMPARE(test::fs::current_path(), work.path() / "games");
  // Without a path nothing changes.
  const StartPlace none = EnterStartPlace("");
  QCOMPARE(none.gameFile, std::string());
  QCOMPARE(test::fs::current_path(), work.path() / "games");
}

void TestStartPlace::positionalBytes_data() {
  QTest::addColumn<QList<QByteArray>>("arguments");
  QTest::addColumn<QByteArray>("path");
  QTest::addColumn<int>("exitCode");  // -1: the program goes on
  using Args = QList<QByteArray>;
  QTest::newRow("none") << Args{} << QByteArray() << -1;
  QTest::newRow("a path") << Args{"/games/a.pce"} << QByteArray("/games/a.pce") << -1;
  QTest::newRow("bytes not valid UTF-8") << Args{"\xff.pce"} << QByteArray("\xff.pce") << -1;
  QTest::newRow("a lone dash is a name") << Args{"-"} << QByteArray("-") << -1;
  QTest::newRow("after --, a dash name") << Args{"--", "-x.pce"} << QByteArray("-x.pce") << -1;
  QTest::newRow("help") << Args{"--help"} << QByteArray() << 0;
  QTest::newRow("version with a path") << Args{"a.pce", "-v"} << QByteArray() << 0;
  QTest::newRow("unknown option") << Args{"--nope"} << QByteArray() << kUsageExitCode;
  QTest::newRow("two paths") << Args{"a", "b"} << QByteArray() << kUsageExitCode;
  // Qt's own options are the application object's: let through, their values not paths.
  QTest::newRow("Qt option and its value")
      << Args{"-style", "Fusion", "a.pce"} << QByteArray("a.pce") << -1;
  QTest::newRow("Qt option with =") << Args{"-style=Fusion", "a.pce"} << QByteArray("a.pce") << -1;
  QTest::newRow("Qt option with two dashes")
      << Args{"a.pce", "--platform", "xcb"} << QByteArray("a.pce") << -1;
  QTest::newRow("Qt flags") << Args{"-reverse", "-sync", "a.pce"} << QByteArray("a.pce") << -1;
  QTest::newRow("X11 display") << Args{"-display", ":1", "/g"} << QByteArray("/g") << -1;
  QTest::newRow("Qt option's value missing") << Args{"-style"} << QByteArray() << kUsageExitCode;
  QTest::newRow("a word is no row of letters") << Args{"-hv"} << QByteArray() << kUsageExitCode;
  QTest::newRow("help among Qt options") << Args{"-reverse", "-h"} << QByteArray() << 0;
}

void TestStartPlace::positionalBytes() {
  QFETCH(QList<QByteArray>, arguments);
  QFETCH(QByteArray, path);
  QFETCH(int, exitCode);
  std::vector<const char*> argv{"kobalnch"};
  for (const QByteArray& argument : arguments) argv.push_back(argument.constData());
  const CommandLineOptions options = ParseCommandLine(int(argv.size()), argv.data());
  QCOMPARE(options.exitCode.value_or(-1), exitCode);
  QCOMPARE(QByteArray::fromStdString(options.path), path);
}

QTEST_GUILESS_MAIN(TestStartPlace)
#include "tst_start_place.moc"
