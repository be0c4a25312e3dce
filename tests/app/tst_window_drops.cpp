// Drag and drop onto the main window, with the toolkit's own drag events: a game image goes to
// its folder in its mode with the image selected and the file list focused, a folder is entered,
// and anything else is refused with the command line's message while the browser stays put.
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include <memory>

#include "app/app_test_main.h"
#include "app/window_drops.h"
#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "forms/kofront.h"
#include "platform/errors/handler_failure.h"
#include "platform/folders/paths.h"
#include "test_support.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

std::unique_ptr<QMimeData> FilesDragged(const QStringList& paths) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths)
    urls << (path.contains("://") ? QUrl(path) : QUrl::fromLocalFile(path));
  data->setUrls(urls);
  return data;
}

// A drag of `data` entering `target` and dropped there, as the window system hands it on, and
// what the window does after the drop has ended; whether the drop was taken.
bool DropOn(QWidget& target, const QMimeData& data) {
  const QPointF point = QRectF(target.rect()).center();
  QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
  QCoreApplication::sendPostedEvents();
  return drop.isAccepted();
}

}  // namespace

class TestWindowDrops : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void imageGoesToItsFolderModeAndSelection_data();
  void imageGoesToItsFolderModeAndSelection();
  void folderIsEntered();
  void anythingElseIsRefused_data();
  void anythingElseIsRefused();
  void textStillDropsIntoTheCommandBox();

 private:
  std::unique_ptr<WorkingDirectory> directory_;
  fs::path games_;
  std::unique_ptr<TForm1> form_;
  QStringList reports_;
  ErrorReport previousReport_;
};

void TestWindowDrops::init() {
  directory_ = std::make_unique<WorkingDirectory>();
  games_ = fs::canonical(directory_->path());
  fs::create_directories(games_ / "more");
  fs::create_directories(games_ / "cd");
  for (const char* name : {"alpha.pce", "readme.txt", "more/more.pce", "more/ys book.iso",
                           "cd/syscard3.pce", "cd/cdgame.pce"}) {
    WriteBytes(games_ / name, "");
  }
  reports_.clear();
  previousReport_ = SetErrorReport(
      [this](const std::exception& error) { reports_ << QString::fromUtf8(error.what()); });
  form_ = std::make_unique<TForm1>();
  new WindowDrops(*form_);
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  QTRY_COMPARE(form_->FileListBox1->count(), 1);
  QTRY_VERIFY(!form_->FileListBox1->isReading());
}

void TestWindowDrops::cleanup() {
  form_.reset();
  SetErrorReport(previousReport_);
  directory_.reset();
}

void TestWindowDrops::imageGoesToItsFolderModeAndSelection_data() {
  QTest::addColumn<QString>("image");
  QTest::addColumn<QString>("mode");  // the CD emulation button that is checked afterwards
  QTest::addColumn<bool>("onTheCommandBox");
  QTest::newRow("cartridge, from ISO emulation") << "more/more.pce"
                                                 << "RadioButton1" << false;
  QTest::newRow("CD image") << "more/ys book.iso"
                            << "RadioButton2" << false;
  QTest::newRow("system card") << "cd/syscard3.pce"
                               << "RadioButton3" << false;
  QTest::newRow("cartridge, on the Command box") << "cd/cdgame.pce"
                                                 << "RadioButton1" << true;
  QTest::newRow("cartridge of the folder shown") << "alpha.pce"
                                                 << "RadioButton1" << false;
}

void TestWindowDrops::imageGoesToItsFolderModeAndSelection() {
  QFETCH(QString, image);
  QFETCH(QString, mode);
  QFETCH(bool, onTheCommandBox);
  TForm1& form = *form_;
  // Another mode than the image's, so that the drop has to change it.
  QRadioButton* other = mode == "RadioButton2" ? form.RadioButton3 : form.RadioButton2;
  other->click();
  QTRY_VERIFY(!form.FileListBox1->isReading());
  form.RunMemo1->setFocus(Qt::OtherFocusReason);

  const fs::path path = games_ / image.toStdString();
  const auto data = FilesDragged({QString::fromStdString(path.string())});
  QWidget& target =
      onTheCommandBox ? *form.RunMemo1->viewport() : static_cast<QWidget&>(*form.FileListBox1);
  QVERIFY(DropOn(target, *data));

  QTRY_COMPARE(fs::path(form.FileListBox1->directory()), path.parent_path());
  QTRY_VERIFY(!form.FileListBox1->isReading());
  QCOMPARE(reports_, QStringList());
  QCOMPARE(fs::path(form.FileListBox1->directory()), path.parent_path());
  QCOMPARE(fs::current_path(), path.parent_path());
  QVERIFY(form.findChild<QRadioButton*>(mode)->isChecked());
  QCOMPARE(form.FileListBox1->fileName(), path.string());
  QCOMPARE(QApplication::focusWidget(), form.FileListBox1);
  QCOMPARE(form.RunMemo1->toPlainText(), QStringLiteral("Ko-Ba!"));
}

void TestWindowDrops::folderIsEntered() {
  TForm1& form = *form_;
  const auto data = FilesDragged({QString::fromStdString((games_ / "more").string())});
  QVERIFY(DropOn(*form.DirectoryListBox1, *data));
  QTRY_COMPARE(fs::path(form.FileListBox1->directory()), games_ / "more");
  QTRY_VERIFY(!form.FileListBox1->isReading());
  QCOMPARE(reports_, QStringList());
  QCOMPARE(form.FileListBox1->count(), 1);
  QCOMPARE(form.FileListBox1->fileName(), std::string());
}

void TestWindowDrops::anythingElseIsRefused_data() {
  QTest::addColumn<QStringList>("dragged");  // paths in the games folder, or addresses
  QTest::addColumn<QString>("message");      // "@" stands for the games folder
  QTest::newRow("text file") << QStringList{"readme.txt"}
                             << "not a folder or a game image (*.pce, *.iso): @/readme.txt";
  QTest::newRow("missing file") << QStringList{"gone.pce"} << "no such file or folder: @/gone.pce";
  QTest::newRow("two images") << QStringList{"alpha.pce", "more/more.pce"}
                              << "one folder or game image at most";
  QTest::newRow("web address") << QStringList{"https://games.test/ys.iso"}
                               << "not a folder or a game image (*.pce, *.iso): "
                                  "https://games.test/ys.iso";
  QTest::newRow("name turned around") << QStringList{"holiday\u202Eecp.txt"}
                                      << "not a folder or a game image (*.pce, *.iso): "
                                         "@/holiday\\u202Eecp.txt";
}

void TestWindowDrops::anythingElseIsRefused() {
  QFETCH(QStringList, dragged);
  QFETCH(QString, message);
  TForm1& form = *form_;
  WriteBytes(games_ / "holiday\u202Eecp.txt", "");
  QStringList paths;
  for (const QString& item : dragged) {
    paths << (item.contains("://")
                  ? item
                  : QString::fromStdString((games_ / item.toStdString()).string()));
  }
  const auto data = FilesDragged(paths);
  QVERIFY(DropOn(*form.FileListBox1, *data));
  QCOMPARE(reports_, QStringList{message.replace('@', QString::fromStdString(games_.string()))});
  QVERIFY(!form.FileListBox1->isReading());
  QCOMPARE(fs::path(form.FileListBox1->directory()), games_);
  QVERIFY(form.RadioButton1->isChecked());
}

void TestWindowDrops::textStillDropsIntoTheCommandBox() {
  TForm1& form = *form_;
  QMimeData text;
  text.setText(" -x");
  form.RunMemo1->moveCursor(QTextCursor::End);
  QVERIFY(DropOn(*form.RunMemo1->viewport(), text));
  QVERIFY(form.RunMemo1->toPlainText().contains(" -x"));
  QCOMPARE(reports_, QStringList());
  QCOMPARE(fs::path(form.FileListBox1->directory()), games_);
}

KOBALNCH_APP_TEST_MAIN(TestWindowDrops)
#include "tst_window_drops.moc"
