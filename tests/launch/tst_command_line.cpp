// The emulator's command line, composed from the options of one launch.
#include <QTest>

#include "launch/command_line.h"
#include "platform/errors/error_classes.h"

using namespace kobalnch;

// Lets the enum travel through QVariant, which the test table's columns and QFETCH rely on. It has
// to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(TCdEmulation)

class TestCommandLine : public QObject {
  Q_OBJECT

 private slots:
  void switches_data();
  void switches();
  void fileNames_data();
  void fileNames();
  void neighboursOfBreakCharactersPass_data();
  void neighboursOfBreakCharactersPass();
  void uncarriableNamesAreRefused_data();
  void uncarriableNamesAreRefused();
  void videoModeOutOfRangeIsRefused_data();
  void videoModeOutOfRangeIsRefused();
};

// The rows vary the options around the window defaults, and `expected` is the whole line, so the
// order of the switches and the single spaces between them are checked too.
void TestCommandLine::switches_data() {
  QTest::addColumn<TCdEmulation>("mode");
  QTest::addColumn<bool>("sound");
  QTest::addColumn<bool>("eagle");
  QTest::addColumn<bool>("breakpoint");
  QTest::addColumn<int>("video");
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("expected");

  // Without CD emulation there is no -c switch at all, and sound that is on is written as -1, not
  // 1.
  QTest::newRow("window defaults") << ceNone << true << false << false << 2 << "game.pce"
                                   << "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce";
  // The -c switch comes first, straight after the emulator's name and before -v.
  QTest::newRow("ISO is -c2") << ceIso << true << false << false << 2 << "game.iso"
                              << "Ko-Ba! -c2 -v 2 -s -1 -e 0 -d 0 game.iso";
  QTest::newRow("CD is -c1") << ceCd << true << false << false << 2 << "syscard3.pce"
                             << "Ko-Ba! -c1 -v 2 -s -1 -e 0 -d 0 syscard3.pce";
  QTest::newRow("ISO, everything off, video 0") << ceIso << false << false << false << 0 << "x.iso"
                                                << "Ko-Ba! -c2 -v 0 -s 0 -e 0 -d 0 x.iso";
  QTest::newRow("sound off") << ceNone << false << false << false << 2 << "g.pce"
                             << "Ko-Ba! -v 2 -s 0 -e 0 -d 0 g.pce";
  QTest::newRow("eagle on") << ceNone << true << true << false << 2 << "g.pce"
                            << "Ko-Ba! -v 2 -s -1 -e 1 -d 0 g.pce";
  QTest::newRow("breakpoint on") << ceNone << true << false << true << 2 << "g.pce"
                                 << "Ko-Ba! -v 2 -s -1 -e 0 -d 1 g.pce";
  // Eagle and breakpoint are written as 1 when on, while sound is -1, so the three flags cannot
  // share one way of being formatted.
  QTest::newRow("everything on, CD, video 4") << ceCd << true << true << true << 4 << "cdcard.pce"
                                              << "Ko-Ba! -c1 -v 4 -s -1 -e 1 -d 1 cdcard.pce";
  // Runs through every accepted mode, both ends included; -1 and 5, just outside, are refused in
  // videoModeOutOfRangeIsRefused.
  for (int video = 0; video <= 4; ++video) {
    QTest::addRow("video %d", video) << ceNone << true << false << false << video << "g.pce"
                                     << QString("Ko-Ba! -v %1 -s -1 -e 0 -d 0 g.pce").arg(video);
  }
  // An empty name adds no word, not even a pair of quotes, but the space after "-d 0" stays, so
  // the expected line ends in a blank.
  QTest::newRow("no file: ends with the breakpoint switch")
      << ceNone << true << false << false << 2 << ""
      << "Ko-Ba! -v 2 -s -1 -e 0 -d 0 ";
  QTest::newRow("no file, ISO") << ceIso << false << true << true << 1 << ""
                                << "Ko-Ba! -c2 -v 1 -s 0 -e 1 -d 1 ";
}

void TestCommandLine::switches() {
  QFETCH(TCdEmulation, mode);
  QFETCH(bool, sound);
  QFETCH(bool, eagle);
  QFETCH(bool, breakpoint);
  QFETCH(int, video);
  QFETCH(QString, fileName);
  QFETCH(QString, expected);

  // Every option that the line depends on is set from the row, so these rows do not lean on the
  // defaults of TLaunchOptions; the file name tests below do.
  TLaunchOptions options;
  options.CdEmulation = mode;
  options.Sound = sound;
  options.Eagle = eagle;
  options.Breakpoint = breakpoint;
  options.VideoMode = video;
  options.FileName = fileName.toStdString();
  QCOMPARE(QString::fromStdString(BuildCommandLine(options)), expected);
}

// `word` is the last word of the line exactly as written, quotes included. Quoting follows the
// shell that reads the batch file, so Windows has rows of its own.
void TestCommandLine::fileNames_data() {
  QTest::addColumn<QByteArray>("fileName");
  QTest::addColumn<QByteArray>("word");

  // 196 letters and 4 characters of ending make 200. The next name reaches 200 as well, as 100 + 1
  // + 95 + 4, but its space forces quotes.
  const QByteArray longName = QByteArray(196, 'a') + ".pce";
  const QByteArray longSpaced = QByteArray(100, 'b') + " " + QByteArray(95, 'c') + ".pce";
#ifdef _WIN32
  QTest::newRow("plain") << QByteArray("game.pce") << QByteArray("game.pce");
  QTest::newRow("space") << QByteArray("my game.pce") << QByteArray("\"my game.pce\"");
  // In a Windows batch file a percent sign begins a variable or argument even inside quotes, and a
  // doubled one stands for a single percent sign.
  QTest::newRow("percent doubled") << QByteArray("100%.pce") << QByteArray("\"100%%.pce\"");
  QTest::newRow("leading dash") << QByteArray("-x.pce") << QByteArray(".\\-x.pce");
  QTest::newRow("200 characters") << longName << longName;
#else
  QTest::newRow("plain") << QByteArray("game.pce") << QByteArray("game.pce");
  // These punctuation marks need no quotes, so the word is the bare name; the rows below show that
  // other characters bring quotes.
  QTest::newRow("all plain characters")
      << QByteArray("Az09._-+,=@.pce") << QByteArray("Az09._-+,=@.pce");
  QTest::newRow("space") << QByteArray("my game.pce") << QByteArray("'my game.pce'");
  // Without quotes the shell would split the name in two and the double space would be lost.
  QTest::newRow("two spaces") << QByteArray("my  game.pce") << QByteArray("'my  game.pce'");
  // Nothing can be escaped inside single quotes, so the word closes them, adds an escaped
  // apostrophe and opens them again: 'it' then \' then 's.pce'.
  QTest::newRow("apostrophe") << QByteArray("it's.pce") << QByteArray("'it'\\''s.pce'");
  QTest::newRow("parentheses") << QByteArray("game (usa).pce") << QByteArray("'game (usa).pce'");
  QTest::newRow("ampersand") << QByteArray("a&b.pce") << QByteArray("'a&b.pce'");
  QTest::newRow("percent") << QByteArray("100%.pce") << QByteArray("'100%.pce'");
  QTest::newRow("exclamation") << QByteArray("bang!.pce") << QByteArray("'bang!.pce'");
  // Single quotes stop every expansion of the shell, so the dollar sign and the parentheses reach
  // the emulator as plain text.
  QTest::newRow("command substitution")
      << QByteArray("$(touch INJECTED).pce") << QByteArray("'$(touch INJECTED).pce'");
  QTest::newRow("backtick") << QByteArray("`touch INJECTED`.pce")
                            << QByteArray("'`touch INJECTED`.pce'");
  QTest::newRow("semicolon") << QByteArray("a;touch INJECTED.pce")
                             << QByteArray("'a;touch INJECTED.pce'");
  // With ./ in front the word still names the same file but no longer starts like a switch. The
  // added characters need no quotes.
  QTest::newRow("leading dash") << QByteArray("-x.pce") << QByteArray("./-x.pce");
  // The prefix is part of the quoted word, so it has to be put on before the quoting is done.
  QTest::newRow("leading dash and space") << QByteArray("-a b.pce") << QByteArray("'./-a b.pce'");
  // Letters outside ASCII are not among the plain characters, so the name is quoted, but its bytes
  // are passed on unchanged.
  QTest::newRow("non-ASCII letters") << QByteArray("Mär\xc3\xa7hen \xe6\x97\xa5\xe6\x9c\xac.pce")
                                     << QByteArray("'Mär\xc3\xa7hen \xe6\x97\xa5\xe6\x9c\xac.pce'");
  QTest::newRow("200 characters, kept whole") << longName << longName;
  QTest::newRow("200 characters with a space") << longSpaced << "'" + longSpaced + "'";
#endif
}

void TestCommandLine::fileNames() {
  QFETCH(QByteArray, fileName);
  QFETCH(QByteArray, word);
  TLaunchOptions options;
  options.FileName = fileName.toStdString();
  const std::string line = BuildCommandLine(options);
  // Only the name was set, so this fixed beginning also pins the defaults of TLaunchOptions: video
  // mode 2, sound on, eagle and breakpoint off, no CD emulation.
  QCOMPARE(QByteArray::fromStdString(line), "Ko-Ba! -v 2 -s -1 -e 0 -d 0 " + word);
}

// `shownAs` is the name as the message prints it, with each refused character turned into a
// visible escape, so that the message itself stays on one line.
void TestCommandLine::uncarriableNamesAreRefused_data() {
  QTest::addColumn<QByteArray>("fileName");
  QTest::addColumn<QString>("shownAs");
  QTest::addColumn<QString>("reason");
  const QString control = "it contains a line break or other control character";
  const QString notUtf8 = "it is not valid UTF-8 text";
  const QString breaking = "it contains a character that would break the line in the Command box";
  const QString noncharacter =
      "it contains a character that is not a character of any text (a noncharacter)";
  QTest::newRow("line feed") << QByteArray("a\nb.pce") << "a\\nb.pce" << control;
  QTest::newRow("carriage return") << QByteArray("a\rb.pce") << "a\\rb.pce" << control;
  QTest::newRow("tab") << QByteArray("a\tb.pce") << "a\\tb.pce" << control;
  // Only the escape byte is replaced, by two uppercase hex digits; the harmless-looking rest of
  // the terminal sequence stays as text.
  QTest::newRow("escape") << QByteArray("a\x1b[2Jb.pce") << "a\\x1B[2Jb.pce" << control;
  QTest::newRow("Ctrl-Z") << QByteArray("a\x1a.pce") << "a\\x1A.pce" << control;
  QTest::newRow("delete") << QByteArray("a\x7f.pce") << "a\\x7F.pce" << control;
  // 0xE9 opens a sequence of three bytes in UTF-8, but a full stop follows, so the byte cannot be
  // decoded and is shown by its value.
  QTest::newRow("invalid UTF-8") << QByteArray("caf\xe9.pce") << "caf\\xE9.pce" << notUtf8;
  // These bytes would decode to U+D800, a surrogate, which UTF-8 does not allow. As there is no
  // valid character to name, each byte is shown separately.
  QTest::newRow("UTF-16 surrogate")
      << QByteArray("\xed\xa0\x80.pce") << "\\xED\\xA0\\x80.pce" << notUtf8;
  // Two bytes that spell the slash, U+002F, in a longer form than needed; UTF-8 accepts the
  // shortest form alone.
  QTest::newRow("overlong slash") << QByteArray("\xc0\xaf.pce") << "\\xC0\\xAF.pce" << notUtf8;
  // Characters that the Command box takes as a break.
  QTest::newRow("paragraph separator")
      << QByteArray("a\xe2\x80\xa9touch X #.pce") << "a\\u2029touch X #.pce" << breaking;
  // The literal is split because a hex escape takes in every hex digit that follows it, and b is
  // one: unsplit, \xa8b would be read as a single escape.
  QTest::newRow("line separator") << QByteArray(
                                         "a\xe2\x80\xa8"
                                         "b.pce")
                                  << "a\\u2028b.pce" << breaking;
  // U+FDD0 and U+FDD1 are noncharacters as well, but the message must give the line break as the
  // reason, so that reason takes precedence.
  QTest::newRow("frame start") << QByteArray(
                                      "a\xef\xb7\x90"
                                      "b.pce")
                               << "a\\uFDD0b.pce" << breaking;
  QTest::newRow("frame end") << QByteArray(
                                    "a\xef\xb7\x91"
                                    "b.pce")
                             << "a\\uFDD1b.pce" << breaking;
  // A control character too, yet it is reported as breaking the line, unlike the tab or the delete
  // above: the control reason covers the ASCII ones here.
  QTest::newRow("next line") << QByteArray(
                                    "a\xc2\x85"
                                    "b.pce")
                             << "a\\u0085b.pce" << breaking;
  // This row and the next mark the two ends of the refused range, U+0080 to U+009F.
  QTest::newRow("first C1 control") << QByteArray(
                                           "a\xc2\x80"
                                           "b.pce")
                                    << "a\\u0080b.pce" << breaking;
  QTest::newRow("last C1 control") << QByteArray(
                                          "a\xc2\x9f"
                                          "b.pce")
                                   << "a\\u009Fb.pce" << breaking;
  // Noncharacters, which the box keeps in one line but which are no text.
  QTest::newRow("first noncharacter after the frame marks") << QByteArray(
                                                                   "a\xef\xb7\x92"
                                                                   "b.pce")
                                                            << "a\\uFDD2b.pce" << noncharacter;
  QTest::newRow("last noncharacter of U+FDD0 to U+FDEF") << QByteArray(
                                                                "a\xef\xb7\xaf"
                                                                "b.pce")
                                                         << "a\\uFDEFb.pce" << noncharacter;
  // The last two code points of every Unicode plane are noncharacters; these four rows take both
  // from the first plane, then one each from the second and the last.
  QTest::newRow("U+FFFE") << QByteArray("a\xef\xbf\xbe.pce") << "a\\uFFFE.pce" << noncharacter;
  QTest::newRow("U+FFFF") << QByteArray("a\xef\xbf\xbf.pce") << "a\\uFFFF.pce" << noncharacter;
  // Beyond U+FFFF the message uses a capital U and eight digits instead of four.
  QTest::newRow("U+1FFFE") << QByteArray("a\xf0\x9f\xbf\xbe.pce") << "a\\U0001FFFE.pce"
                           << noncharacter;
  QTest::newRow("U+10FFFF") << QByteArray("a\xf4\x8f\xbf\xbf.pce") << "a\\U0010FFFF.pce"
                            << noncharacter;
}

// The neighbours of the refused characters pass.
void TestCommandLine::neighboursOfBreakCharactersPass_data() {
  // Each name lies one code point outside a refused range, so a bound that is off by one makes its
  // row fail.
  QTest::addColumn<QByteArray>("fileName");
  QTest::newRow("U+00A0 after the C1 controls") << QByteArray(
      "a\xc2\xa0"
      "b.pce");
  QTest::newRow("U+2027 before the line separator") << QByteArray(
      "a\xe2\x80\xa7"
      "b.pce");
  QTest::newRow("U+202A after the paragraph separator") << QByteArray(
      "a\xe2\x80\xaa"
      "b.pce");
  QTest::newRow("U+FDCF before the noncharacters") << QByteArray(
      "a\xef\xb7\x8f"
      "b.pce");
  QTest::newRow("U+FDF0 after them") << QByteArray(
      "a\xef\xb7\xb0"
      "b.pce");
  // This is also the character that decoders put in place of invalid bytes. Here it is validly
  // encoded in the name itself, so finding it after decoding is no proof of bad UTF-8.
  QTest::newRow("U+FFFD") << QByteArray(
      "a\xef\xbf\xbd"
      "b.pce");
}

void TestCommandLine::neighboursOfBreakCharactersPass() {
  QFETCH(QByteArray, fileName);
  TLaunchOptions options;
  options.FileName = fileName.toStdString();
  // All these names hold a character outside ASCII, so the quotes are expected in every row. A
  // refused name would throw before this comparison.
  QCOMPARE(QByteArray::fromStdString(BuildCommandLine(options)),
           "Ko-Ba! -v 2 -s -1 -e 0 -d 0 '" + fileName + "'");
}

void TestCommandLine::uncarriableNamesAreRefused() {
  QFETCH(QByteArray, fileName);
  QFETCH(QString, shownAs);
  QFETCH(QString, reason);
  TLaunchOptions options;
  options.FileName = fileName.toStdString();
  try {
    BuildCommandLine(options);
    QFAIL("the name was accepted");
  } catch (const EFileNameError& error) {
    // The whole message is compared, so both the escaped name and the choice of reason are fixed
    // by the row.
    QCOMPARE(QString::fromUtf8(error.what()),
             "The file name \"" + shownAs + "\" cannot be passed to the emulator: " + reason);
  }
}

void TestCommandLine::videoModeOutOfRangeIsRefused_data() {
  QTest::addColumn<int>("video");
  QTest::newRow("one above the highest") << 5;
  QTest::newRow("one below the lowest") << -1;
}

void TestCommandLine::videoModeOutOfRangeIsRefused() {
  QFETCH(int, video);
  // The file name stays empty, so the video mode alone can be what is refused.
  TLaunchOptions options;
  options.VideoMode = video;
  try {
    BuildCommandLine(options);
    QFAIL("the video mode was accepted");
  } catch (const Exception& error) {
    // The mode is refused with an error, not brought back into the range 0 to 4, and the message
    // names the value as given, minus sign included.
    QCOMPARE(QString::fromUtf8(error.what()), QString("Invalid video mode %1").arg(video));
  }
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
