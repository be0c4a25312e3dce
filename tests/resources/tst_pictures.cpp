// Every picture is linked into a program that links kobalnch_resources, under the path the
// windows use, in the size and colour depth the windows were laid out for.
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTest>

#include "resources/stored_pictures.h"

class TestPictures : public QObject {
  Q_OBJECT

 private slots:
  void sizeAndColourDepth_data();
  void sizeAndColourDepth();
  void programIconIsDrawnOnBlack();
  void storedFormIsThePicture_data();
  void storedFormIsThePicture();
};

namespace {
constexpr int kTrueColour = 0;  // in the maxColours column: not indexed, 24 or 32 bits a pixel
}

void TestPictures::sizeAndColourDepth_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("maxColours");

  QTest::newRow("program icon") << ":/kobalnch/mainicon.png" << 32 << 32 << 16;
  QTest::newRow("main window picture") << ":/kobalnch/logo.png" << 320 << 200 << 256;
  QTest::newRow("main window picture as drawn")
      << ":/kobalnch/logo-stretched.png" << 409 << 273 << 256;
  QTest::newRow("Run glyph") << ":/kobalnch/runglyph.png" << 40 << 39 << kTrueColour;
  QTest::newRow("About banner") << ":/kobalnch/banner.png" << 468 << 60 << kTrueColour;
  QTest::newRow("OK glyph") << ":/kobalnch/bbok.png" << 18 << 18 << kTrueColour;
  QTest::newRow("OK glyph disabled") << ":/kobalnch/bbok-disabled.png" << 18 << 18 << kTrueColour;
  for (const char* name : {"folder-open", "folder-closed", "folder-current", "drive-floppy",
                           "drive-hard", "drive-network", "drive-cdrom", "drive-ram"}) {
    QTest::newRow(name) << QString(":/kobalnch/%1.png").arg(name) << 16 << 16 << kTrueColour;
  }
}

void TestPictures::sizeAndColourDepth() {
  QFETCH(QString, path);
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(int, maxColours);

  const QImage picture(path);
  QVERIFY2(!picture.isNull(), qPrintable(path + " is not in the resources or cannot be read"));
  QCOMPARE(picture.size(), QSize(width, height));

  if (maxColours == kTrueColour) {
    QVERIFY2(picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32,
             qPrintable(QString("format %1 is not true colour").arg(picture.format())));
  } else {
    QCOMPARE(picture.format(), QImage::Format_Indexed8);
    QVERIFY2(picture.colorCount() <= maxColours,
             qPrintable(QString("palette of %1 colours").arg(picture.colorCount())));
  }

  // A blank or single-colour placeholder is not a picture.
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
  }
  QVERIFY2(colours.size() >= 3, qPrintable(QString("only %1 colours drawn").arg(colours.size())));
}

void TestPictures::programIconIsDrawnOnBlack() {
  const QImage icon(":/kobalnch/mainicon.png");
  QVERIFY(!icon.isNull());
  for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
    QCOMPARE(QColor(icon.pixel(corner)), QColor(Qt::black));
  }
}

void TestPictures::storedFormIsThePicture_data() {
  QTest::addColumn<QString>("name");
  for (const char* name :
       {"mainicon", "logo", "logo-stretched", "runglyph", "banner", "bbok", "bbok-disabled",
        "folder-open", "folder-closed", "folder-current", "drive-floppy", "drive-hard",
        "drive-network", "drive-cdrom", "drive-ram"}) {
    QTest::newRow(name) << QString::fromLatin1(name);
  }
}

void TestPictures::storedFormIsThePicture() {
  QFETCH(QString, name);
  const QImage picture(QStringLiteral(":/kobalnch/%1.png").arg(name));
  const QPixmap stored = kobalnch::StoredPixmap(name);
  QVERIFY2(!stored.isNull(), qPrintable(name + " has no stored form"));
  const auto drawn = [](const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  QCOMPARE(drawn(stored.toImage()), drawn(QPixmap::fromImage(picture).toImage()));
  QVERIFY(kobalnch::StoredPixmap(u"no-such-picture").isNull());
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
