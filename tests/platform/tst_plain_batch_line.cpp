// A batch file of one plain line is started without the shell: only lines whose words the shell
// would take exactly as they stand count as plain, and their words are the ones the shell itself
// makes of them (asked here of the real /bin/sh).
#include <QProcess>
#include <QTest>

#include "platform/start/plain_batch_line_posix.h"

using namespace kobalnch;

namespace {

// The words /bin/sh makes of `rest` after a program, as the batch runner's eval makes them.
QStringList ShellWords(const QByteArray& rest) {
  QProcess shell;
  shell.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"), QStringLiteral("eval \"exec printf '%s\\n' $0\""),
               QString::fromLatin1(rest)});
  shell.waitForFinished();
  QStringList words = QString::fromLatin1(shell.readAllStandardOutput()).split(u'\n');
  words.removeLast();
  if (words == QStringList{QString()}) return {};  // printf with no word prints one empty line
  return words;
}

QStringList Words(const std::vector<std::string>& words) {
  QStringList list;
  for (const std::string& word : words) list << QString::fromStdString(word);
  return list;
}

}  // namespace

class TestPlainBatchLine : public QObject {
  Q_OBJECT

 private slots:
  void plainLinesSplitAsTheShellSplitsThem_data();
  void plainLinesSplitAsTheShellSplitsThem();
  void everythingElseIsLeftToTheShell_data();
  void everythingElseIsLeftToTheShell();
};

void TestPlainBatchLine::plainLinesSplitAsTheShellSplitsThem_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("the composed command") << QByteArray("Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce\r\n");
  QTest::newRow("ended by LF alone") << QByteArray("Ko-Ba! -v 2 game.pce\n");
  QTest::newRow("not ended") << QByteArray("Ko-Ba! -v 2 game.pce");
  QTest::newRow("the program alone") << QByteArray("Ko-Ba!\r\n");
  QTest::newRow("runs of spaces and tabs") << QByteArray("Ko-Ba!  \t -v\t\t2   game.pce  \r\n");
  QTest::newRow("folders and signs") << QByteArray("Ko-Ba! ../roms/a_b-c.d+e,f:g@h%i^j=k.pce\r\n");
}

void TestPlainBatchLine::plainLinesSplitAsTheShellSplitsThem() {
  QFETCH(QByteArray, bytes);
  const auto words = PlainBatchLineWords(bytes.toStdString(), "Ko-Ba!");
  QVERIFY(words.has_value());
  QByteArray rest = bytes.mid(6);
  rest.replace("\r\n", "").replace("\n", "");
  QCOMPARE(Words(*words), ShellWords(rest));
}

void TestPlainBatchLine::everythingElseIsLeftToTheShell_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("a typed line below") << QByteArray("Ko-Ba! game.pce\r\necho done\r\n");
  QTest::newRow("an empty line below") << QByteArray("Ko-Ba! game.pce\r\n\r\n");
  QTest::newRow("another program") << QByteArray("mednafen game.pce\r\n");
  QTest::newRow("the name going on") << QByteArray("Ko-Ba!x game.pce\r\n");
  QTest::newRow("nothing") << QByteArray("");
  for (const char c : QByteArray("'\"\\$`*?[]~#;&|<>(){}! \x01\x7f\xc3")) {
    if (c == ' ' || c == '\0') continue;
    QTest::addRow("0x%02x", static_cast<unsigned char>(c))
        << QByteArray("Ko-Ba! -v 2 ga") + c + QByteArray("me.pce\r\n");
  }
  QTest::newRow("a CR inside") << QByteArray("Ko-Ba! a\rb.pce\r\n");
  QTest::newRow("a NUL") << QByteArray("Ko-Ba! a\0b.pce\r\n", 17);
}

void TestPlainBatchLine::everythingElseIsLeftToTheShell() {
  QFETCH(QByteArray, bytes);
  QVERIFY(!PlainBatchLineWords(bytes.toStdString(), "Ko-Ba!").has_value());
}

QTEST_GUILESS_MAIN(TestPlainBatchLine)
#include "tst_plain_batch_line.moc"
