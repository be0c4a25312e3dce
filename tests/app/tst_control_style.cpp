// The menu bar's extension arrow and the group boxes' frames under the program's style, on Fusion:
// made and drawn without loading the toolkit's picture formats (every one would be loaded for a
// picture read as any picture file), and drawn as the toolkit's style draws them.
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTest>

#include <vector>

#include "app/control_style.h"
#include "app/group_box_frame.h"

using namespace kobalnch;

namespace {

// Whether a picture format of the toolkit's has been loaded into this process.
bool PictureFormatsLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains("/imageformats/");
}

QImage Drawn(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }

QProxyStyle& ProgramStyle() { return *qobject_cast<QProxyStyle*>(QApplication::style()); }

// The group box frame of `box` at its size, drawn by `style` on a transparent picture.
QImage FrameDrawn(const QStyle& style, const QGroupBox& box, bool forTheBox) {
  QStyleOptionFrame option;
  option.initFrom(&box);
  QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  style.drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, forTheBox ? &box : nullptr);
  return picture;
}

}  // namespace

class TestControlStyle : public QObject {
  Q_OBJECT

 private slots:
  // First, in this order: the toolkit's own drawing in the tests after them loads the formats.
  void menuBarReadsNoPicture();
  void groupBoxFrameLoadsNoPictureFormat();
  void groupBoxFrameIsFusionsOwn_data();
  void groupBoxFrameIsFusionsOwn();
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

void TestControlStyle::groupBoxFrameLoadsNoPictureFormat() {
  if (!QFile::exists(QStringLiteral("/proc/self/maps"))) QSKIP("no /proc here");
  QVERIFY(GroupBoxFrame::DrawsFor(*ProgramStyle().baseStyle()));
  QGroupBox box(QStringLiteral("CD Emulation Options"));
  box.resize(185, 81);
  box.grab();  // drawn as on the screen: title, frame and all
  QVERIFY2(!PictureFormatsLoaded(), "drawing a group box loaded the picture formats");
  QImage nothing(box.size(), QImage::Format_ARGB32_Premultiplied);
  nothing.fill(Qt::transparent);
  QVERIFY2(FrameDrawn(ProgramStyle(), box, true) != nothing, "no frame was drawn");
}

void TestControlStyle::groupBoxFrameIsFusionsOwn_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<bool>("checkable");
  QTest::addColumn<int>("fontPixels");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<bool>("forTheBox");
  QTest::newRow("titled") << QStringLiteral("Options") << false << 0 << QSize(185, 81) << true;
  QTest::newRow("untitled") << QString() << false << 0 << QSize(185, 81) << true;
  QTest::newRow("untitled, checkable") << QString() << true << 0 << QSize(185, 81) << true;
  QTest::newRow("titled, checkable")
      << QStringLiteral("Options") << true << 0 << QSize(120, 60) << true;
  QTest::newRow("a large title") << QStringLiteral("Options") << false << 40 << QSize(185, 120)
                                 << true;
  QTest::newRow("no widget") << QString() << false << 0 << QSize(185, 81) << false;
  QTest::newRow("smaller than its corners")
      << QStringLiteral("O") << false << 0 << QSize(9, 30) << true;
}

// Drawn by the program's style, the frame is Fusion's to the pixel.
void TestControlStyle::groupBoxFrameIsFusionsOwn() {
  QFETCH(QString, title);
  QFETCH(bool, checkable);
  QFETCH(int, fontPixels);
  QFETCH(QSize, size);
  QFETCH(bool, forTheBox);
  QGroupBox box(title);
  box.setCheckable(checkable);
  if (fontPixels > 0) {
    QFont font = box.font();
    font.setPixelSize(fontPixels);
    box.setFont(font);
  }
  box.resize(size);
  const QStyle& fusion = *ProgramStyle().baseStyle();
  QVERIFY(GroupBoxFrame::DrawsFor(fusion));
  QCOMPARE(FrameDrawn(ProgramStyle(), box, forTheBox), FrameDrawn(fusion, box, forTheBox));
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
  // The program's style on Fusion, as on a desktop without a style of its own.
  std::vector<char*> arguments(argv, argv + argc);
  char styleOption[] = "-style";
  char fusion[] = "fusion";
  arguments.insert(arguments.begin() + 1, {styleOption, fusion});
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  QApplication application(count, arguments.data());
  QApplication::setStyle(new ControlStyle);
  TestControlStyle test;
  return QTest::qExec(&test, count, arguments.data());
}
#include "tst_control_style.moc"
