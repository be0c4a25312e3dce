// On POSIX the batch file holds the Command box's bytes as they are: /bin/sh reads bytes.
#include <QTest>

#include "platform/batch_file/batch_file_encoding.h"

using namespace kobalnch;

class TestBatchFileText : public QObject {
  Q_OBJECT

 private slots:
  void bytesUnchanged_data();
  void bytesUnchanged();
};

void TestBatchFileText::bytesUnchanged_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::newRow("empty") << QByteArray("");
  QTest::newRow("ASCII") << QByteArray("Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce\r\n");
  QTest::newRow("non-ASCII") << QByteArray("Ko-Ba! 'Spiel f\xC3\xBCr zwei \xE6\x97\xA5.pce'\r\n");
  QTest::newRow("fullwidth quote") << QByteArray("echo \xEF\xBC\x82\r\n");
  QTest::newRow("not UTF-8") << QByteArray("echo \xFF\xC3\r\n");
}

void TestBatchFileText::bytesUnchanged() {
  QFETCH(QByteArray, text);
  QCOMPARE(QByteArray::fromStdString(BatchFileTextBytes(text.toStdString())), text);
}

QTEST_APPLESS_MAIN(TestBatchFileText)
#include "tst_batch_file_text.moc"
