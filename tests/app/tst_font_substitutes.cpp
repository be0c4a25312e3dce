// The faces the forms ask for draw on any system: where a face is missing, the stand-in face
// draws it at the height and weight asked for.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include "app/font_substitutes.h"
#include "app_test_main.h"

using namespace kobalnch;

class TestFontSubstitutes : public QObject {
  Q_OBJECT

 private slots:
  void standInIsAnInstalledProportionalFace();
  void facesOfTheForms_data();
  void facesOfTheForms();
};

void TestFontSubstitutes::standInIsAnInstalledProportionalFace() {
  const QString standIn = StandInFontFace();
  QVERIFY(!standIn.isEmpty());
  QVERIFY2(QFontDatabase::hasFamily(standIn), qPrintable(standIn));
  QVERIFY(!QFontDatabase::isFixedPitch(standIn));
}

void TestFontSubstitutes::facesOfTheForms_data() {
  QTest::addColumn<QString>("face");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("bold");
  QTest::newRow("System") << "System" << 13 << false;
  QTest::newRow("System bold") << "System" << 13 << true;
  QTest::newRow("MS Sans Serif bold") << "MS Sans Serif" << 11 << true;
  QTest::newRow("Arial Black bold") << "Arial Black" << 13 << true;
}

void TestFontSubstitutes::facesOfTheForms() {
  QFETCH(QString, face);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  QVERIFY(FormFontFaces().contains(face));
  QFont font(face);
  font.setPixelSize(pixels);
  font.setBold(bold);
  const QFontInfo drawn(font);
  if (!QFontDatabase::hasFamily(face)) {
    QCOMPARE(drawn.family(), QFontInfo(QFont(StandInFontFace())).family());
  }
  QCOMPARE(drawn.pixelSize(), pixels);
  QCOMPARE(drawn.bold(), bold);
  QVERIFY(!drawn.fixedPitch());
  QVERIFY(QFontMetrics(font).horizontalAdvance(QStringLiteral("Ko-Ba!")) > 0);
}

KOBALNCH_APP_TEST_MAIN(TestFontSubstitutes)
#include "tst_font_substitutes.moc"
