// How a message shows a name or a line: what cannot be seen, looks like a plain space or turns
// the text around is written by its code point, in one fixed-width form; the rest as it is.
#include <QTest>

#include "platform/text/shown_text.h"

using namespace kobalnch;

class TestShownText : public QObject {
  Q_OBJECT

 private slots:
  void shownForms_data();
  void shownForms();
  void everyFormatAndSpaceCharacterIsShownByCodePoint();
};

void TestShownText::shownForms_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QByteArray>("shown");
  QTest::newRow("plain") << QByteArray("game.pce") << QByteArray("game.pce");
  QTest::newRow("letters other than ASCII as they are")
      << QByteArray("caf\xC3\xA9 \xE6\x97\xA5.pce") << QByteArray("caf\xC3\xA9 \xE6\x97\xA5.pce");
  QTest::newRow("emoji as it is") << QByteArray("\xF0\x9F\x8E\xAE")
                                  << QByteArray("\xF0\x9F\x8E\xAE");
  QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray("a\\nb");
  QTest::newRow("Ctrl-Z") << QByteArray("a\x1A") << QByteArray("a\\x1A");
  QTest::newRow("delete") << QByteArray(
                                 "a\x7F"
                                 "b")
                          << QByteArray("a\\x7Fb");
  QTest::newRow("byte that is not UTF-8") << QByteArray("caf\xE9") << QByteArray("caf\\xE9");
  QTest::newRow("no-break space") << QByteArray("a\xC2\xA0z") << QByteArray("a\\u00A0z");
  QTest::newRow("soft hyphen") << QByteArray("a\xC2\xADz") << QByteArray("a\\u00ADz");
  QTest::newRow("zero width space") << QByteArray("a\xE2\x80\x8Bz") << QByteArray("a\\u200Bz");
  QTest::newRow("right-to-left override") << QByteArray(
                                                 "a\xE2\x80\xAE"
                                                 "ecp.exe")
                                          << QByteArray("a\\u202Eecp.exe");
  QTest::newRow("right-to-left mark") << QByteArray("a\xE2\x80\x8Fz") << QByteArray("a\\u200Fz");
  QTest::newRow("first isolate") << QByteArray("a\xE2\x81\xA6z") << QByteArray("a\\u2066z");
  QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFz") << QByteArray("\\uFEFFz");
  QTest::newRow("ideographic space") << QByteArray("a\xE3\x80\x80z") << QByteArray("a\\u3000z");
  QTest::newRow("line separator") << QByteArray("a\xE2\x80\xA8z") << QByteArray("a\\u2028z");
  QTest::newRow("next line") << QByteArray("a\xC2\x85z") << QByteArray("a\\u0085z");
  QTest::newRow("noncharacter") << QByteArray("a\xEF\xB7\x92z") << QByteArray("a\\uFDD2z");
  // Above U+FFFF eight digits, so that the "E" after U+1FFFE cannot be read as part of it.
  QTest::newRow("noncharacter of plane 1, then E") << QByteArray(
                                                          "a\xF0\x9F\xBF\xBE"
                                                          "E")
                                                   << QByteArray("a\\U0001FFFEE");
  QTest::newRow("last code point") << QByteArray("\xF4\x8F\xBF\xBF") << QByteArray("\\U0010FFFF");
  QTest::newRow("language tag") << QByteArray("a\xF3\xA0\x80\x81z") << QByteArray("a\\U000E0001z");
  QTest::newRow("neighbour of the isolates as it is")
      << QByteArray("a\xE2\x81\xB0z") << QByteArray("a\xE2\x81\xB0z");
}

void TestShownText::shownForms() {
  QFETCH(QByteArray, name);
  QFETCH(QByteArray, shown);
  QCOMPARE(QByteArray::fromStdString(ShownText(name.toStdString())), shown);
}

// Against Qt's own character database: every assigned format, space-like, line or paragraph
// separator character but the plain space is shown by its code point, every other assigned
// character other than a control as it is. (Characters that Qt's database does not know yet
// may be newer than it; they are left out.)
void TestShownText::everyFormatAndSpaceCharacterIsShownByCodePoint() {
  int wrong = 0;
  QString firstWrong;
  for (char32_t point = 0xA0; point <= 0x10FFFF; ++point) {
    if (point >= 0xD800 && point <= 0xDFFF) continue;
    const QChar::Category category = QChar::category(point);
    if (category == QChar::Other_NotAssigned) continue;
    const bool byCodePoint =
        category == QChar::Other_Format || category == QChar::Separator_Space ||
        category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
    // Between two letters: a leading U+FEFF would be taken for a byte order mark.
    const char32_t between[] = {U'a', point, U'z'};
    const std::string text = QString::fromUcs4(between, 3).toStdString();
    const bool shownRaw = ShownText(text) == text;
    if (shownRaw == byCodePoint && wrong++ == 0) {
      firstWrong = QString("U+%1").arg(static_cast<unsigned>(point), 4, 16, QChar('0')).toUpper();
    }
  }
  QVERIFY2(
      wrong == 0,
      qPrintable(QString("%1 characters shown wrongly, the first %2").arg(wrong).arg(firstWrong)));
}

QTEST_APPLESS_MAIN(TestShownText)
#include "tst_shown_text.moc"
