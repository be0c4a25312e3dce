// The two form definitions as the program shows them: every control's kind, parent, place,
// caption, font, colours, checked state and hint; the panels' bevels, the pictures, the frames,
// the client area and what a resize does.
#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>

#include "app/application_title.h"
#include "config-kobalnch.h"
#include "controls/directory_list_box.h"
#include "controls/drive_combo_box.h"
#include "controls/file_list_box.h"
#include "form_fixtures.h"
#include "widgets/bit_btn.h"
#include "widgets/panel.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

const QColor kWhite(255, 255, 255), kRed(255, 0, 0), kMaroon(128, 0, 0), kYellow(255, 255, 0),
    kNavy(0, 0, 128), kPurple(128, 0, 128), kGreen(0, 128, 0), kGray(128, 128, 128),
    kBlack(0, 0, 0), kFuchsia(255, 0, 255);

const QString kSystem = QStringLiteral("System");

// The face that draws a face the forms name: itself, or the installed face that stands in for
// it where it is missing.
QString Drawn(const QString& face) {
  const QStringList standIns = QFont::substitutes(face);
  return standIns.isEmpty() ? face : standIns.first();
}
const QString kMsSansSerif = QStringLiteral("MS Sans Serif");

QString CaptionOf(const QWidget& widget) {
  if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(&widget)) return group->title();
  if (auto* memo = qobject_cast<const QPlainTextEdit*>(&widget)) return memo->toPlainText();
  return {};
}

// The button face of the system, which the panels are filled with.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

// What one control of a form must be.
struct Control {
  const char* form;  // "main" or "about"
  const char* name;
  const char* kind;    // the class it is or derives from
  const char* parent;  // "" for the form's client area
  QRect geometry;
  QString caption;  // checked only where the form definition fixes it
  QString fontFamily;
  int pixelSize;
  bool bold;
  bool underline;
  QPalette::ColorRole textRole;
  QColor text;  // invalid: the system's colour for the role
  QList<QPalette::ColorRole> backgroundRoles;
  QColor background;
  int checked;  // -1: not a check box or radio button
  QString hint;
};

QList<Control> Controls() {
  const auto W = QPalette::WindowText;
  const auto B = QPalette::ButtonText;
  const auto T = QPalette::Text;
  const QList<QPalette::ColorRole> none;
  const QList<QPalette::ColorRole> base{QPalette::Base};
  const QList<QPalette::ColorRole> panel{QPalette::Window};
  // clang-format off
  return {
    {"main", "Image1", "QLabel", "", {200, 146, 409, 273}, "", kSystem, 13, false, false, W, {}, none, {}, -1, ""},
    {"main", "Label1", "QLabel", "", {192, 402, 99, 16}, "Command:", kSystem, 13, false, false, W, kBlack, panel, kWhite, -1, ""},
    {"main", "RunMemo1", "QPlainTextEdit", "", {292, 400, 309, 21}, "Ko-Ba!", kSystem, 13, false, false, T, {}, none, {}, -1, ""},
    {"main", "Panel1", "kobalnch::TPanel", "", {4, 4, 197, 319}, "", kSystem, 13, false, false, W, {}, panel, ButtonFace(), -1, ""},
    {"main", "Label2", "QLabel", "Panel1", {4, 4, 189, 16}, "File Selection Menu:", kSystem, 13, true, false, W, kRed, none, {}, -1, ""},
    {"main", "DirectoryListBox1", "kobalnch::TDirectoryListBox", "Panel1", {6, 48, 187, 99}, "", kSystem, 13, false, false, T, kBlack, base, kGray, -1, ""},
    {"main", "DriveComboBox1", "kobalnch::TDriveComboBox", "Panel1", {6, 23, 187, 22}, "", kSystem, 13, false, false, T, kBlack, {QPalette::Base, QPalette::Button}, kGray, -1, ""},
    {"main", "FileListBox1", "kobalnch::TFileListBox", "Panel1", {6, 150, 187, 163}, "", kSystem, 13, false, false, T, kBlack, base, kGray, -1, ""},
    {"main", "Bitbtn1", "kobalnch::TBitBtn", "", {206, 98, 399, 43}, "Run Ko-Ba!", "Arial Black", 13, true, false, B, kRed, none, {}, -1, "This IS the run button.. get it?"},
    {"main", "Panel3", "kobalnch::TPanel", "", {206, 4, 197, 89}, "", kSystem, 13, false, false, W, {}, panel, ButtonFace(), -1, ""},
    {"main", "GroupBox1", "QGroupBox", "Panel3", {4, 0, 185, 81}, "CD Emulation Options", kSystem, 13, false, false, W, {}, none, {}, -1, ""},
    {"main", "RadioButton1", "QRadioButton", "GroupBox1", {4, 16, 139, 17}, "No CD Emulation", kSystem, 13, true, true, W, kMaroon, none, {}, 1, ""},
    {"main", "RadioButton2", "QRadioButton", "GroupBox1", {4, 37, 139, 17}, "ISO Emulation", kSystem, 13, true, true, W, kRed, none, {}, 0, ""},
    {"main", "RadioButton3", "QRadioButton", "GroupBox1", {4, 58, 139, 17}, "CD Emulation", kSystem, 13, true, true, W, kYellow, none, {}, 0, ""},
    {"main", "Panel2", "kobalnch::TPanel", "", {408, 2, 197, 89}, "", kSystem, 13, false, false, W, {}, panel, ButtonFace(), -1, ""},
    {"main", "GroupBox2", "QGroupBox", "Panel2", {4, 2, 185, 81}, "Options", kSystem, 13, false, false, W, {}, none, {}, -1, ""},
    {"main", "SoundCheck1", "QCheckBox", "GroupBox2", {4, 18, 137, 17}, "Sound Emulation?", kSystem, 13, true, true, W, kNavy, none, {}, 1, ""},
    {"main", "EagleCheck1", "QCheckBox", "GroupBox2", {4, 38, 145, 17}, "Eagle Graphism?", kSystem, 13, true, true, W, kPurple, none, {}, 0, ""},
    {"main", "BreakCheck1", "QCheckBox", "GroupBox2", {4, 58, 155, 17}, "Set Breakpoint?", kSystem, 13, true, true, W, kGreen, none, {}, 0, ""},
    {"main", "Panel4", "kobalnch::TPanel", "", {4, 328, 197, 89}, "", kSystem, 13, false, false, W, {}, panel, ButtonFace(), -1, ""},
    {"main", "GroupBox3", "QGroupBox", "Panel4", {4, 4, 189, 81}, "Prefered Video Modes:", kSystem, 13, false, false, W, {}, none, {}, -1, ""},
    {"main", "Video0", "QRadioButton", "GroupBox3", {4, 16, 65, 17}, "Video 0", kSystem, 13, true, false, W, kMaroon, none, {}, 0, "  0 -> Try 256*224 and 256*240 then 256*256 and 320*240 then 320*200"},
    {"main", "Video1", "QRadioButton", "GroupBox3", {4, 37, 65, 17}, "Video 1", kSystem, 13, true, false, W, kNavy, none, {}, 0, "  1 -> Try 256*240 then 256*256 and 320*240 then 320*200"},
    {"main", "Video2", "QRadioButton", "GroupBox3", {4, 58, 65, 17}, "Video 2", kSystem, 13, true, false, W, kPurple, none, {}, 1, " 2 -> Try 256*256 and 320*240 then 320*200 (default)"},
    {"main", "Video3", "QRadioButton", "GroupBox3", {86, 18, 65, 17}, "Video 3", kSystem, 13, true, false, W, kGreen, none, {}, 0, " 3 -> Try 320*240 then 320*200"},
    {"main", "Video4", "QRadioButton", "GroupBox3", {86, 38, 65, 17}, "Video 4", kSystem, 13, true, false, W, kRed, none, {}, 0, "  4 -> Only try 320*200"},
    {"about", "Panel1", "kobalnch::TPanel", "", {8, 8, 469, 161}, "", kSystem, 13, false, false, W, {}, panel, ButtonFace(), -1, ""},
    {"about", "ProgramIcon", "QLabel", "Panel1", {6, 8, 453, 57}, "", kSystem, 13, false, false, W, {}, none, {}, -1, ""},
    {"about", "Version", "QLabel", "Panel1", {8, 74, 439, 13}, {}, kMsSansSerif, 11, true, false, W, kNavy, none, {}, -1, ""},
    {"about", "Label1", "QLabel", "Panel1", {8, 92, 380, 16}, {}, kSystem, 13, true, false, W, kPurple, none, {}, -1, ""},
    {"about", "Copyright", "QLabel", "Panel1", {8, 114, 455, 13}, {}, kMsSansSerif, 11, true, false, W, kGreen, none, {}, -1, ""},
    {"about", "ProductName", "QLabel", "Panel1", {8, 136, 438, 13}, {}, kMsSansSerif, 11, true, false, W, kFuchsia, none, {}, -1, ""},
    {"about", "OKButton", "kobalnch::TBitBtn", "", {191, 182, 77, 27}, "OK", kMsSansSerif, 11, true, false, B, kBlack, none, {}, -1, ""},
  };
  // clang-format on
}

// The colour a pixel of `widget` shows on screen, as red, green and blue.
QRgb PixelOf(QWidget& widget, QPoint point) {
  return widget.grab(QRect(point, QSize(1, 1))).toImage().pixel(0, 0);
}

// How far the ink of `text` reaches when drawn from x = 0: what a cut at the control's edge would
// take away.
int InkWidth(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  QImage image(metrics.horizontalAdvance(text) + metrics.height(), metrics.height(),
               QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setFont(font);
  painter.drawText(0, metrics.ascent(), text);
  painter.end();
  for (int x = image.width() - 1; x >= 0; --x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qAlpha(image.pixel(x, y)) != 0) return x + 1;
    }
  }
  return 0;
}

}  // namespace

class TestFormDefinitions : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void everyControl_data();
  void everyControl();
  void onlyTheRunButtonAndTheVideoButtonsHaveHints();
  void captionsFitTheirControls();
  void aboutBoxCredits();

  void mainWindowFrameAndClientArea();
  void mainWindowBackgroundIsWhite();
  void resizingMovesNothing();
  void commandBox();
  void pictureIsStretchedAndCoveredByTheCommandLine();
  void panelsDrawTheirBorderAndBevels_data();
  void panelsDrawTheirBorderAndBevels();
  void runButtonGlyph();
  void aboutBoxFrame();
  void bannerIsNotScaled();
  void okButtonGlyphAndLayout();
  void applicationFontStaysTheDesktops();

 private:
  QWidget& Form(const QString& which);
  std::unique_ptr<ShownForms> forms_;
};

void TestFormDefinitions::init() {
  forms_ = std::make_unique<ShownForms>();
  QVERIFY(forms_->ready());
}

void TestFormDefinitions::cleanup() { forms_.reset(); }

QWidget& TestFormDefinitions::Form(const QString& which) {
  if (which == QLatin1String("about")) return forms_->aboutBox;
  return forms_->form;
}

void TestFormDefinitions::everyControl_data() {
  QTest::addColumn<int>("row");
  const QList<Control> controls = Controls();
  for (int row = 0; row < controls.size(); ++row) {
    QTest::addRow("%s.%s", controls[row].form, controls[row].name) << row;
  }
}

void TestFormDefinitions::everyControl() {
  QFETCH(int, row);
  const Control expected = Controls().at(row);
  QWidget& form = Form(QString::fromLatin1(expected.form));
  if (expected.form == QLatin1String("about")) forms_->aboutBox.show();

  auto* widget = form.findChild<QWidget*>(QString::fromLatin1(expected.name));
  QVERIFY(widget != nullptr);
  QVERIFY2(widget->inherits(expected.kind), widget->metaObject()->className());
  QWidget* clientArea =
      expected.form == QLatin1String("main") ? forms_->form.centralWidget() : &form;
  QWidget* parent = *expected.parent == '\0'
                        ? clientArea
                        : form.findChild<QWidget*>(QString::fromLatin1(expected.parent));
  QCOMPARE(widget->parentWidget(), parent);
  QCOMPARE(widget->geometry(), expected.geometry);
  if (!expected.caption.isNull()) QCOMPARE(CaptionOf(*widget), expected.caption);

  const QFont font = widget->font();
  QCOMPARE(font.family(), Drawn(expected.fontFamily));
  QCOMPARE(font.pixelSize(), expected.pixelSize);
  QCOMPARE(font.bold(), expected.bold);
  QCOMPARE(font.underline(), expected.underline);

  const QColor text =
      expected.text.isValid() ? expected.text : QApplication::palette().color(expected.textRole);
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    QCOMPARE(widget->palette().color(group, expected.textRole), text);
    for (QPalette::ColorRole role : expected.backgroundRoles) {
      QCOMPARE(widget->palette().color(group, role), expected.background);
    }
  }
  if (!expected.backgroundRoles.isEmpty() && expected.backgroundRoles.first() == QPalette::Window) {
    QVERIFY(widget->autoFillBackground() || qobject_cast<TPanel*>(widget) != nullptr);
  }

  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (expected.checked >= 0) {
    QVERIFY(button != nullptr && button->isCheckable());
    QCOMPARE(button->isChecked(), expected.checked == 1);
  }
  QCOMPARE(widget->toolTip(), expected.hint);
}

void TestFormDefinitions::onlyTheRunButtonAndTheVideoButtonsHaveHints() {
  const QStringList withHints = {"Bitbtn1", "Video0", "Video1", "Video2", "Video3", "Video4"};
  QWidget& main = forms_->form;
  QList<QWidget*> widgets = main.findChildren<QWidget*>();
  widgets += forms_->aboutBox.findChildren<QWidget*>();
  widgets << &main << &forms_->aboutBox;
  for (QWidget* widget : widgets) {
    const bool mayHaveHint = withHints.contains(widget->objectName()) && widget->window() == &main;
    if (!mayHaveHint) QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
  }
  for (const QString& name : withHints) {
    QVERIFY(!main.findChild<QWidget*>(name)->toolTip().isEmpty());
  }
}

// No caption is cut off: the stand-in fonts leave every text room in its control, also where the
// stand-in is wider than the forms' faces (KOBALNCH_EXPECTED_FACE names it then).
void TestFormDefinitions::captionsFitTheirControls() {
  forms_->aboutBox.show();
  if (const QString face = qEnvironmentVariable("KOBALNCH_EXPECTED_FACE"); !face.isEmpty()) {
    QCOMPARE(QFontInfo(forms_->form.RadioButton1->font()).family(), face);
  }
  for (QWidget* form :
       {static_cast<QWidget*>(&forms_->form), static_cast<QWidget*>(&forms_->aboutBox)}) {
    for (QWidget* widget : form->findChildren<QWidget*>()) {
      const QString caption = CaptionOf(*widget);
      if (caption.isEmpty() || qobject_cast<QPlainTextEdit*>(widget)) continue;
      int room = widget->width();
      if (auto* button = qobject_cast<QAbstractButton*>(widget);
          button && (qobject_cast<QRadioButton*>(widget) || qobject_cast<QCheckBox*>(widget))) {
        QStyleOptionButton option;
        option.initFrom(widget);
        const QStyle::SubElement contents = qobject_cast<QRadioButton*>(widget)
                                                ? QStyle::SE_RadioButtonContents
                                                : QStyle::SE_CheckBoxContents;
        room = widget->style()->subElementRect(contents, &option, widget).width();
      } else if (auto* bitBtn = qobject_cast<TBitBtn*>(widget)) {
        room = widget->width() - bitBtn->captionRect().left();
      }
      const int needed = InkWidth(widget->font(), caption);
      QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1: \"%2\" needs %3 pixels, has %4")
                                              .arg(widget->objectName(), caption)
                                              .arg(needed)
                                              .arg(room)));
    }
  }
}

void TestFormDefinitions::aboutBoxCredits() {
  TAboutBox& box = forms_->aboutBox;
  for (QLabel* line : {box.Version, box.Label1, box.Copyright, box.ProductName}) {
    QVERIFY(!line->text().isEmpty() || line == box.ProductName);
    QCOMPARE(line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(line->textFormat(), Qt::PlainText);
  }
  QVERIFY(box.Version->text().contains(QLatin1String("kobalnch")));
  QVERIFY(box.Version->text().contains(QLatin1String("a front end for the Ko-Ba emulator")));
  QVERIFY(box.Label1->text().contains(QLatin1String("the kobalnch developers")));
  // The homepage's line only where the build names a homepage; never an address made up.
  const QString homepage = QStringLiteral(KOBALNCH_HOMEPAGE);
  if (homepage.isEmpty()) {
    QVERIFY(box.ProductName->isHidden());
    QCOMPARE(box.ProductName->text(), QString());
  } else {
    QVERIFY(!box.ProductName->isHidden());
    QVERIFY(box.ProductName->text().endsWith(homepage));
  }
  for (const QLabel* line : box.findChildren<QLabel*>()) {
    QVERIFY2(!line->text().contains(QLatin1String("example.")), qPrintable(line->text()));
  }
}

void TestFormDefinitions::mainWindowFrameAndClientArea() {
  TForm1& form = forms_->form;
  QCOMPARE(form.windowTitle(), QStringLiteral("Orvils Ko-ba! Front End"));
  const Qt::WindowFlags flags = form.windowFlags();
  QVERIFY(flags & Qt::WindowSystemMenuHint);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(form.minimumSize() != form.maximumSize());  // a sizeable frame

  QCOMPARE(form.centralWidget()->size(), QSize(609, 421));
  QCOMPARE(form.centralWidget()->y(), form.MainMenu1->height());
  QCOMPARE(form.size(), QSize(609, 421 + form.MainMenu1->height()));

  const QRect screen = form.screen()->geometry();
  QVERIFY(qAbs(form.frameGeometry().center().x() - screen.center().x()) <= 1);
  QVERIFY(qAbs(form.frameGeometry().center().y() - screen.center().y()) <= 1);

  QCOMPARE(form.font().family(), Drawn(kSystem));
  QCOMPARE(form.font().pixelSize(), 13);
  QCOMPARE(form.windowIcon().pixmap(32, 32).toImage(),
           QIcon(QStringLiteral(":/kobalnch/mainicon.png")).pixmap(32, 32).toImage());
}

void TestFormDefinitions::mainWindowBackgroundIsWhite() {
  TForm1& form = forms_->form;
  QCOMPARE(form.palette().color(QPalette::Window), kWhite);
  // Between the Run button and the picture nothing but the window itself is drawn.
  QCOMPARE(PixelOf(*form.centralWidget(), QPoint(400, 143)), kWhite.rgb());
}

void TestFormDefinitions::resizingMovesNothing() {
  TForm1& form = forms_->form;
  QCOMPARE(form.centralWidget()->layout(), nullptr);
  QList<QPair<QWidget*, QRect>> before;
  for (QWidget* widget : form.centralWidget()->findChildren<QWidget*>()) {
    before.append({widget, widget->geometry()});
  }
  for (QSize size : {QSize(250, 180), QSize(900, 700)}) {
    form.resize(size);
    QTRY_COMPARE(form.size(), size);
    for (const auto& [widget, geometry] : before) {
      QVERIFY2(widget->geometry() == geometry, qPrintable(widget->objectName()));
    }
  }
}

void TestFormDefinitions::commandBox() {
  QPlainTextEdit& memo = *forms_->form.RunMemo1;
  QCOMPARE(memo.toPlainText(), QStringLiteral("Ko-Ba!"));
  QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::NoWrap);
  QVERIFY(!memo.isReadOnly());
  QVERIFY(memo.tabChangesFocus());
  QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // The one line is shown whole: its height fits the box's inside.
  const QRectF line =
      memo.document()->documentLayout()->blockBoundingRect(memo.document()->begin());
  QVERIFY2(line.bottom() <= memo.viewport()->height(),
           qPrintable(QStringLiteral("line ends at %1, box inside is %2 high")
                          .arg(line.bottom())
                          .arg(memo.viewport()->height())));
}

void TestFormDefinitions::pictureIsStretchedAndCoveredByTheCommandLine() {
  TForm1& form = forms_->form;
  QLabel& picture = *form.Image1;
  const QImage logo(QStringLiteral(":/kobalnch/logo.png"));
  QCOMPARE(logo.size(), QSize(320, 200));
  // Drawn over the whole control, stretched by whole pixels: each pixel shown is one of the
  // logo's own, so the picture keeps its 256 colours.
  const QImage shown = picture.grab().toImage();
  QCOMPARE(shown.size(), QSize(409, 273));
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) != logo.pixel(x * 320 / 409, y * 200 / 273)) {
        QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not the logo's").arg(x).arg(y)));
      }
    }
  }

  // The label and the Command box lie over the picture's bottom edge and are drawn above it.
  QWidget& client = *form.centralWidget();
  const QPoint overLabel = form.Label1->geometry().center();
  const QPoint overMemo = form.RunMemo1->geometry().center();
  QVERIFY(picture.geometry().contains(overLabel));
  QVERIFY(picture.geometry().contains(overMemo));
  QCOMPARE(client.childAt(overLabel), form.Label1);
  QWidget* atMemo = client.childAt(overMemo);
  QVERIFY(atMemo == form.RunMemo1 || form.RunMemo1->isAncestorOf(atMemo));
  // "Command:" sits on the window's white, not on the picture. (Its left end lies under Panel4,
  // which is drawn above it, as the later control.)
  QCOMPARE(PixelOf(client, form.Label1->geometry().topRight() + QPoint(-1, 1)), kWhite.rgb());
  QWidget* atLeftEnd = client.childAt(form.Label1->geometry().topLeft());
  QVERIFY(atLeftEnd == form.Panel4 || form.Panel4->isAncestorOf(atLeftEnd));
}

void TestFormDefinitions::panelsDrawTheirBorderAndBevels_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("panel");
  QTest::addColumn<bool>("border");
  QTest::addColumn<int>("outer");  // TPanel::TPanelBevel
  QTest::addColumn<int>("inner");
  QTest::newRow("Panel1") << "main"
                          << "Panel1" << true << int(TPanel::bvRaised) << int(TPanel::bvLowered);
  QTest::newRow("Panel2") << "main"
                          << "Panel2" << true << int(TPanel::bvRaised) << int(TPanel::bvLowered);
  QTest::newRow("Panel3") << "main"
                          << "Panel3" << true << int(TPanel::bvRaised) << int(TPanel::bvLowered);
  QTest::newRow("Panel4") << "main"
                          << "Panel4" << false << int(TPanel::bvRaised) << int(TPanel::bvLowered);
  QTest::newRow("About.Panel1") << "about"
                                << "Panel1" << false << int(TPanel::bvLowered)
                                << int(TPanel::bvRaised);
}

void TestFormDefinitions::panelsDrawTheirBorderAndBevels() {
  QFETCH(QString, form);
  QFETCH(QString, panel);
  QFETCH(bool, border);
  QFETCH(int, outer);
  QFETCH(int, inner);
  auto* widget = Form(form).findChild<TPanel*>(panel);
  QVERIFY(widget != nullptr);
  QCOMPARE(widget->borderStyle(), border ? TPanel::bsSingle : TPanel::bsNone);
  QCOMPARE(int(widget->bevelOuter()), outer);
  QCOMPARE(int(widget->bevelInner()), inner);

  const QPalette& colours = widget->palette();
  const QColor light = colours.color(QPalette::Light);
  const QColor dark = colours.color(QPalette::Dark);
  auto topLeft = [&](int bevel) { return (bevel == TPanel::bvRaised ? light : dark).rgb(); };
  auto bottomRight = [&](int bevel) { return (bevel == TPanel::bvRaised ? dark : light).rgb(); };
  const QImage shown = widget->grab().toImage();
  const int last = shown.width() - 1;
  const int bottom = shown.height() - 1;
  int edge = 0;
  if (border) {
    QCOMPARE(shown.pixel(0, 0), colours.color(QPalette::WindowText).rgb());
    QCOMPARE(shown.pixel(last, bottom), colours.color(QPalette::WindowText).rgb());
    edge = 1;
  }
  QCOMPARE(shown.pixel(edge, edge + 5), topLeft(outer));
  QCOMPARE(shown.pixel(last - edge, bottom - edge - 5), bottomRight(outer));
  QCOMPARE(shown.pixel(edge + 1, edge + 5), topLeft(inner));
  QCOMPARE(shown.pixel(last - edge - 1, bottom - edge - 5), bottomRight(inner));
  QCOMPARE(shown.pixel(edge + 2, shown.height() / 2), ButtonFace().rgb());
}

void TestFormDefinitions::runButtonGlyph() {
  TBitBtn& button = *forms_->form.Bitbtn1;
  const QImage glyph(QStringLiteral(":/kobalnch/runglyph.png"));
  QCOMPARE(glyph.size(), QSize(40, 39));
  QCOMPARE(button.glyphRect().size(), glyph.size());  // drawn at its own size
  QCOMPARE(button.glyphMargin(), -1);
  QCOMPARE(button.spacing(), 4);
  // Margin -1: glyph, four pixels and caption centred together.
  QCOMPARE(button.captionRect().left(), button.glyphRect().right() + 1 + 4);
  const int leftRoom = button.glyphRect().left();
  const int rightRoom = button.width() - 1 - button.captionRect().right();
  QVERIFY2(qAbs(leftRoom - rightRoom) <= 8,
           qPrintable(QStringLiteral("%1 %2").arg(leftRoom).arg(rightRoom)));
  QVERIFY(!button.isDefault());
}

void TestFormDefinitions::aboutBoxFrame() {
  TAboutBox& box = forms_->aboutBox;
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QCOMPARE(box.windowTitle(), QStringLiteral("About"));
  QCOMPARE(box.size(), QSize(488, 213));
  QCOMPARE(box.minimumSize(), QSize(488, 213));
  QCOMPARE(box.maximumSize(), QSize(488, 213));
  const Qt::WindowFlags flags = box.windowFlags();
  QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  QCOMPARE(box.font().family(), Drawn(kSystem));
  QCOMPARE(box.font().pixelSize(), 13);
  const QRect screen = box.screen()->geometry();
  QVERIFY(qAbs(box.frameGeometry().center().x() - screen.center().x()) <= 1);
  QVERIFY(qAbs(box.frameGeometry().center().y() - screen.center().y()) <= 1);
}

void TestFormDefinitions::bannerIsNotScaled() {
  TAboutBox& box = forms_->aboutBox;
  box.show();
  QLabel& picture = *box.ProgramIcon;
  QVERIFY(!picture.hasScaledContents());
  const QImage banner =
      QImage(QStringLiteral(":/kobalnch/banner.png")).convertToFormat(QImage::Format_RGB32);
  QCOMPARE(banner.size(), QSize(468, 60));
  // Shown from its top left corner at its own size, cut off at the control's edges.
  const QImage shown = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown, banner.copy(0, 0, 453, 57));
}

void TestFormDefinitions::okButtonGlyphAndLayout() {
  TBitBtn& button = *forms_->aboutBox.OKButton;
  QVERIFY(button.isDefault());
  QCOMPARE(button.glyphMargin(), 2);
  QCOMPARE(button.spacing(), -1);
  const QImage normal(QStringLiteral(":/kobalnch/bbok.png"));
  const QImage disabled(QStringLiteral(":/kobalnch/bbok-disabled.png"));
  QCOMPARE(button.glyphRect().size(), normal.size());
  const QSize glyph = normal.size();
  const auto premultiplied = [](const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  QCOMPARE(premultiplied(button.icon().pixmap(glyph, QIcon::Normal).toImage()),
           premultiplied(normal));
  QCOMPARE(premultiplied(button.icon().pixmap(glyph, QIcon::Disabled).toImage()),
           premultiplied(disabled));

  // Margin 2: the glyph two pixels inside the button's face; spacing -1: the caption centred in
  // the room right of the glyph.
  QStyleOptionButton option;
  option.initFrom(&button);
  const QRect face =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  QCOMPARE(button.glyphRect().left(), face.left() + 2);
  const int roomLeft = button.captionRect().left() - (button.glyphRect().right() + 1);
  const int roomRight = face.right() - button.captionRect().right();
  QVERIFY2(qAbs(roomLeft - roomRight) <= 1,
           qPrintable(QStringLiteral("%1 %2").arg(roomLeft).arg(roomRight)));
}

// The forms' font is the application's only while a form is made (so that no control is laid
// out in a font it never shows): the menus and boxes of the rest of the program keep the
// desktop's font, and follow it when the desktop's theme changes it.
void TestFormDefinitions::applicationFontStaysTheDesktops() {
  const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  QCOMPARE(QApplication::font(), desktop);
  QVERIFY(QApplication::font() != forms_->form.font());
  // What a theme change finds when the desktop's font has changed since.
  QApplication::setFont(QFont(QStringLiteral("Liberation Serif"), 31));
  QEvent themeChange(QEvent::ThemeChange);
  QCoreApplication::sendEvent(forms_->form.windowHandle(), &themeChange);
  QCOMPARE(QApplication::font(), desktop);
}

KOBALNCH_APP_TEST_MAIN(TestFormDefinitions)
#include "tst_form_definitions.moc"
