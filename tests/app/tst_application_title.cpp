// The application title made from the program file's name: the error report's caption.
#include <QTest>

#include "app/application_title.h"

using namespace kobalnch;

// Qt Test pairs the slots by name: it calls title_data() for the table, then title() once for each
// row.
class TestApplicationTitle : public QObject {
  Q_OBJECT

 private slots:
  void title_data();
  void title();
};

void TestApplicationTitle::title_data() {
  // QFETCH looks the columns up by these names and types, so both places must agree.
  QTest::addColumn<QByteArray>("programFile");
  QTest::addColumn<QString>("title");
  const QByteArray seventy(70, 'k');
  QTest::newRow("installed program") << QByteArray("/usr/bin/kobalnch") << "kobalnch";
  QTest::newRow("name alone") << QByteArray("kobalnch") << "kobalnch";
  QTest::newRow("upper case with extension") << QByteArray("KOBALNCH.EXE") << "Kobalnch";
  // The first letter keeps its case and the later ones are lowered, so this title starts small
  // while the next row's starts with a capital.
  QTest::newRow("first letter as stored") << QByteArray("/opt/koBALnch") << "kobalnch";
  QTest::newRow("mixed case") << QByteArray("/opt/KoBaLnCh") << "Kobalnch";
  QTest::newRow("last dot starts the extension")
      << QByteArray("/opt/Ko.Ba.Front.exe") << "Ko.ba.front";
  QTest::newRow("dot in a directory only") << QByteArray("/home/a.b/Kobalnch") << "Kobalnch";
  QTest::newRow("space in the name") << QByteArray("/opt/Ko Ba LAUNCH") << "Ko ba launch";
  // The 70 letters left without directory and extension are cut to 63; the next row sits exactly
  // on the limit.
  QTest::newRow("cut to 63") << QByteArray("/bin/" + seventy + ".exe")
                             << QString(63, QLatin1Char('k'));
  QTest::newRow("63 stay whole") << QByteArray("/bin/" + seventy.left(63)) << QString(63, 'k');
  // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  QTest::newRow("letters outside ASCII") << QByteArray(
                                                "/opt/\xc3\x89"
                                                "COLE")
                                         << "\u00c9cole";
  QTest::newRow("first character outside the basic plane") << QByteArray(
                                                                  "/opt/\xf0\x9d\x90\x80"
                                                                  "BC")
                                                           << "\U0001d400bc";
  // The last character takes four bytes in UTF-8 and two units in UTF-16, so by either count the
  // limit of 63 falls inside it. It is dropped whole, leaving 62 letters.
  QTest::newRow("cut keeps characters whole")
      << QByteArray("/bin/" + QByteArray(62, 'k') + "\xf0\x9d\x90\x80")
      << QString(62, QLatin1Char('k'));
#ifdef _WIN32
  QTest::newRow("drive and backslashes") << QByteArray("C:\\KOBA\\KOBALNCH.EXE") << "Kobalnch";
#else
  // On POSIX a backslash or colon is an ordinary character of a file name.
  QTest::newRow("backslash in a name")
      << QByteArray("/opt/C:\\KOBA\\KOBALNCH.EXE") << "C:\\koba\\kobalnch";
#endif
}

void TestApplicationTitle::title() {
  QFETCH(QByteArray, programFile);
  QFETCH(QString, title);
  QCOMPARE(ApplicationTitle(programFile.toStdString()), title);
}

// No application object is needed, as the function under test only turns one string into another.
QTEST_APPLESS_MAIN(TestApplicationTitle)
#include "tst_application_title.moc"
