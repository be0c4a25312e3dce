// Fixtures for the Run action seen from the window: a games folder that is the current
// directory, the stub emulator on the search path, the main window opened on the folder, and
// what the stub recorded.
#pragma once

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "controls/directory_list_box.h"
#include "controls/file_list_box.h"
#include "form_fixtures.h"
#include "platform/errors/handler_failure.h"
#include "platform/start/start_request.h"
#include "test_support.h"
#include "widgets/bit_btn.h"

namespace kobalnch::test {

// root/games (the current directory while the window is open), root/bin (the stub emulator,
// first on the search path) and root/stub-out (what the stub records).
class RunFixture {
 public:
  explicit RunFixture(const std::vector<std::string>& games)
      : games_(root_.path() / "games"),
        stubOut_(root_.path() / "stub-out"),
        savedPath_(qgetenv("PATH")) {
    fs::create_directories(games_);
    fs::create_directories(stubOut_);
    for (const std::string& game : games) WriteBytes(games_ / game, "game");
    InstallStubEmulator(root_.path() / "bin");
    qputenv("PATH", QByteArray::fromStdString((root_.path() / "bin").string()) + ":" + savedPath_);
    qputenv("KOBA_STUB_DIR", QByteArray::fromStdString(stubOut_.string()));
    fs::current_path(games_);
  }
  ~RunFixture() {
    forms_.reset();
    qputenv("PATH", savedPath_);
    qunsetenv("KOBA_STUB_DIR");
  }

  // Opens the window, as the program does, in the games folder.
  ShownForms& open() {
    forms_.emplace();
    answers_ = 0;
    QObject::connect(&forms_->form, &TForm1::runAnswered, [this] { ++answers_; });
    return *forms_;
  }
  TForm1& form() { return forms_->form; }
  // Closes the window, as the program's end does.
  void close() { forms_.reset(); }

  fs::path root() const { return root_.path(); }
  fs::path games() const { return games_; }
  std::string batchFile() const { return ReadBytes(games_ / "go.Bat"); }
  std::string log() const { return ReadBytes(stubOut_ / "log"); }
  bool stubStarted() const { return fs::exists(stubOut_ / "record"); }
  // How often the stub has started, and ended, in all.
  int started() const { return Occurrences("started\n"); }
  int ended() const { return Occurrences("ended\n"); }
  // Waits until the stub has run `times` times in all.
  bool waitForRuns(int times = 1) const {
    return WaitFor([&] { return ended() >= times; });
  }
  // The stub's working directory and arguments, of its last run.
  std::vector<std::string> record() const { return SplitRecord(ReadBytes(stubOut_ / "record")); }

  // Selects the file list's entry `name` with a click, as the user does; false when the list
  // has no such entry. (A result, not a failure inside the helper: QFAIL here would end only
  // the helper, and the test would go on.)
  [[nodiscard]] bool select(const std::string& name) {
    TFileListBox& list = *form().FileListBox1;
    if (!WaitForReading(list)) {
      qWarning("the file list was not read");
      return false;
    }
    for (int row = 0; row < list.count(); ++row) {
      if (list.entry(row) != name) continue;
      const QRect rect = list.visualRect(list.model()->index(row, 0));
      QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
      return true;
    }
    qWarning("no entry %s in the file list", name.c_str());
    return false;
  }

  // Clicks a button of the window the way the user does.
  static void click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

  // Waits, through the event loop, until `count` Runs in all have answered since the window
  // opened (their launch started, or failed and reported); returns whether they did.
  [[nodiscard]] bool waitForAnswers(int count) {
    return QTest::qWaitFor([&] { return answers_ >= count; }, 30000);
  }
  int answers() const { return answers_; }
  // Clicks Run and waits for its answer; false when none came.
  [[nodiscard]] bool run() {
    const int before = answers();
    click(*form().Bitbtn1);
    return waitForAnswers(before + 1);
  }

  std::string memoText() { return form().RunMemo1->toPlainText().toStdString(); }
  std::string caption() { return form().Bitbtn1->text().toStdString(); }

 private:
  int Occurrences(const std::string& line) const {
    const std::string text = log();
    int count = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
  }

  WorkingDirectory root_;
  fs::path games_;
  fs::path stubOut_;
  QByteArray savedPath_;
  std::optional<ShownForms> forms_;
  int answers_ = 0;  // how often the window told runAnswered
};

// While it lives, the error report records each message instead of showing it.
class RecordedReports {
 public:
  RecordedReports()
      : previous_(SetErrorReport([this](const std::exception& error) {
          messages_.push_back(QString::fromUtf8(error.what()));
        })) {}
  ~RecordedReports() { SetErrorReport(std::move(previous_)); }
  RecordedReports(const RecordedReports&) = delete;
  RecordedReports& operator=(const RecordedReports&) = delete;

  // The messages reported so far, once every launch has ended and its report has arrived.
  QStringList afterLaunches() {
    WaitForRunningLaunches();
    QCoreApplication::processEvents();
    return messages_;
  }

 private:
  ErrorReport previous_;
  QStringList messages_;
};

// What one error report showed.
struct ShownReport {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Arms a hand for the next error report: it notes what the box shows and presses its OK.
inline void AnswerNextReport(ShownReport& shown) {
  WhenModalShows([&shown](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    if (box == nullptr) {
      modal.close();
      return;
    }
    shown.text = box->text();
    shown.title = box->windowTitle();
    shown.icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });
}

}  // namespace kobalnch::test
