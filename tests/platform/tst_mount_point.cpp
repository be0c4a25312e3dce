// Mount points compare as this system writes paths: here "/" separates and "\" is part of a name.
#include <QTest>

#include "platform/volumes/mount_point.h"

using namespace kobalnch;

class TestMountPoint : public QObject {
  Q_OBJECT

 private slots:
  void sameMountPoint_data();
  void sameMountPoint();
  void separatorsStayAsWritten();
};

void TestMountPoint::sameMountPoint_data() {
  QTest::addColumn<QByteArray>("a");
  QTest::addColumn<QByteArray>("b");
  QTest::addColumn<bool>("same");
  QTest::newRow("root") << QByteArray("/") << QByteArray("/") << true;
  QTest::newRow("mount point") << QByteArray("/media/cd") << QByteArray("/media/cd") << true;
  QTest::newRow("other mount point")
      << QByteArray("/media/cd") << QByteArray("/media/dvd") << false;
  QTest::newRow("case counts") << QByteArray("/media/CD") << QByteArray("/media/cd") << false;
  QTest::newRow("backslash is a character")
      << QByteArray("/media\\cd") << QByteArray("/media/cd") << false;
  QTest::newRow("non-UTF-8 bytes")
      << QByteArray("/media/\xE9") << QByteArray("/media/\xE9") << true;
}

void TestMountPoint::sameMountPoint() {
  QFETCH(QByteArray, a);
  QFETCH(QByteArray, b);
  QFETCH(bool, same);
  QCOMPARE(SameMountPoint(a.toStdString(), b.toStdString()), same);
}

void TestMountPoint::separatorsStayAsWritten() {
  QCOMPARE(SystemSeparators("/media/a\\b/"), std::string("/media/a\\b/"));
}

QTEST_APPLESS_MAIN(TestMountPoint)
#include "tst_mount_point.moc"
