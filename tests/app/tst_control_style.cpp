// The menu bar's extension arrow under the program's style: made without reading a picture (which
// would load every picture format the toolkit has), drawn as the toolkit's style draws it.
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QTest>

#include "app/control_style.h"

using namespace kobalnch;

namespace {

// Whether a picture format of the toolkit's has been loaded into this process.
bool PictureFormatsLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains("/imageformats/");
}

QImage Drawn(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }

}  // namespace

class TestControlStyle : public QObject {
  Q_OBJECT

 private slots:
  void menuBarReadsNoPicture();
  void extensionArrowIsTheStylesOwn_data();
  void extensionArrowIsTheStylesOwn();
};

void TestControlStyle::menuBarReadsNoPicture() {
  if (!QFile::exists(QStringLiteral("/proc/self/maps"))) QSKIP("no /proc here");
  QVERIFY(!PictureFormatsLoaded());
  QMenuBar bar;
  bar.addMenu(QStringLiteral("&File"));
  QVERIFY2(!PictureFormatsLoaded(), "making a menu bar loaded the picture formats");
}

void TestControlStyle::extensionArrowIsTheStylesOwn_data() {
  QTest::addColumn<int>("which");
  QTest::addColumn<Qt::LayoutDirection>("direction");
  for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    const char* side = direction == Qt::LeftToRight ? "left to right" : "right to left";
    QTest::addRow("horizontal, %s", side)
        << int(QStyle::SP_ToolBarHorizontalExtensionButton) << direction;
    QTest::addRow("vertical, %s", side)
        << int(QStyle::SP_ToolBarVerticalExtensionButton) << direction;
  }
}

void TestControlStyle::extensionArrowIsTheStylesOwn() {
  QFETCH(int, which);
  QFETCH(Qt::LayoutDirection, direction);
  const auto pixmap = QStyle::StandardPixmap(which);
  auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
  QVERIFY(style != nullptr);
  QGuiApplication::setLayoutDirection(direction);
  const QIcon arrow = style->standardIcon(pixmap);
  QVERIFY(!arrow.isNull());
  const QIcon own = style->baseStyle()->standardIcon(pixmap);
  QVERIFY(!own.isNull());
  QCOMPARE(Drawn(arrow), Drawn(own));
  QCOMPARE(arrow.availableSizes(), own.availableSizes());
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setStyle(new ControlStyle);
  TestControlStyle test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_control_style.moc"
