#include "forms/kofront.h"

#include <QAction>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QShowEvent>

#include "controls/directory_list_box.h"
#include "controls/drive_combo_box.h"
#include "controls/file_list_box.h"
#include "controls/folder_listing.h"
#include "forms/empty_selection_note.h"
#include "forms/parent_folder_keys.h"
#include "forms/run_queue.h"
#include "forms/screen_centre.h"
#include "forms/select_when_listed.h"
#include "forms/start_file_enter.h"
#include "forms/unit2.h"
#include "launch/command_line.h"
#include "launch/file_masks.h"
#include "launch/launch_options.h"
#include "launch/run_command.h"
#include "platform/errors/handler_failure.h"
#include "platform/folders/paths.h"
#include "resources/stored_pictures.h"
#include "ui_kofront.h"
#include "widgets/bit_btn.h"
#include "widgets/caption_face.h"
#include "widgets/caption_fit.h"
#include "widgets/design_fonts.h"
#include "widgets/launch_reports.h"
#include "widgets/memo_lines.h"
#include "widgets/radio_group.h"

namespace kobalnch {

namespace {

std::unique_ptr<Ui::TForm1> SetUpForm(QMainWindow* form) {
  auto ui = std::make_unique<Ui::TForm1>();
  const DesignFontOnSet fontsAsShown(*form);
  ui->setupUi(form);
  return ui;
}

// Binds `signal` of `sender` to a handler of the form, run through the error report.
template <typename Sender, typename Signal>
void Bind(TForm1* form, Sender* sender, Signal signal, void (TForm1::*handler)()) {
  QObject::connect(sender, signal, form,
                   [form, handler] { RunHandler([&] { (form->*handler)(); }); });
}

// The three CD emulation buttons' one body: the file list lists the images of `mode`.
void ListImagesFor(TFileListBox& list, TCdEmulation mode) {
  list.setMask(QString::fromLatin1(FileMaskFor(mode)));
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent),
      ui_(SetUpForm(this)),
      Panel1(ui_->Panel1),
      DirectoryListBox1(ui_->DirectoryListBox1),
      DriveComboBox1(ui_->DriveComboBox1),
      FileListBox1(ui_->FileListBox1),
      Label2(ui_->Label2),
      Bitbtn1(ui_->Bitbtn1),
      Panel3(ui_->Panel3),
      GroupBox1(ui_->GroupBox1),
      RadioButton1(ui_->RadioButton1),
      RadioButton2(ui_->RadioButton2),
      RadioButton3(ui_->RadioButton3),
      RunMemo1(ui_->RunMemo1),
      Panel2(ui_->Panel2),
      GroupBox2(ui_->GroupBox2),
      SoundCheck1(ui_->SoundCheck1),
      EagleCheck1(ui_->EagleCheck1),
      Image1(ui_->Image1),
      BreakCheck1(ui_->BreakCheck1),
      Panel4(ui_->Panel4),
      GroupBox3(ui_->GroupBox3),
      Video0(ui_->Video0),
      Video1(ui_->Video1),
      Video2(ui_->Video2),
      Video3(ui_->Video3),
      Video4(ui_->Video4),
      Label1(ui_->Label1),
      MainMenu1(ui_->MainMenu1),
      File1(ui_->File1),
      RunKoBa1(ui_->RunKoBa1),
      Exit1(ui_->Exit1),
      Help1(ui_->Help1),
      About1(ui_->About1),
      listing_(new FolderListing(this)),
      launchReports_(std::make_unique<LaunchReports>()),
      runs_(std::make_unique<RunQueue>(launchReports_->Report())) {
  // A sizeable frame whose title bar carries the system menu alone.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  UseDesignPixelFonts(*this);
  // The Run button's red caption on the face it was chosen for, under a dark palette too.
  Bitbtn1->setPalette(WithCaptionFace(Bitbtn1->palette()));
  // The pictures as stored for drawing (a .ui file can name only pictures that are decoded).
  Image1->setPixmap(StoredPixmap(u"logo-stretched"));
  Bitbtn1->setIcon(StoredIcon(u"runglyph"));
  LinkBrowser();
  NoteEmptySelection(*FileListBox1, QStringLiteral("No game is selected."));
  new RadioGroupKeys({RadioButton1, RadioButton2, RadioButton3}, this);
  new RadioGroupKeys({Video0, Video1, Video2, Video3, Video4}, this);
  new ParentFolderKeys(*DirectoryListBox1, *FileListBox1, this);
  new StartFileEnter(
      *FileListBox1, [this] { RunHandler([this] { BitBtn1Click(); }); }, this);
  BindHandlers();
  FitCaptions(*this);  // once the pictures are in: the Run button's glyph takes room
  FitClientArea();
}

TForm1::~TForm1() = default;

void TForm1::SetAboutBox(TAboutBox& aboutBox) { aboutBox_ = &aboutBox; }

TAboutBox& TForm1::AboutBox() {
  if (aboutBox_ == nullptr) {
    ownAboutBox_ = std::make_unique<TAboutBox>();
    aboutBox_ = ownAboutBox_.get();
  }
  return *aboutBox_;
}

// Drive to directory to files: each change flows one way down the chain.
void TForm1::LinkBrowser() {
  DirectoryListBox1->setListing(listing_);
  DirectoryListBox1->setFileList(FileListBox1);
  DriveComboBox1->setDirList(DirectoryListBox1);
}

void TForm1::BindHandlers() {
  Bind(this, Exit1, &QAction::triggered, &TForm1::Exit1Click);
  Bind(this, Bitbtn1, &QAbstractButton::clicked, &TForm1::BitBtn1Click);
  Bind(this, RunKoBa1, &QAction::triggered, &TForm1::BitBtn1Click);
  // A double click or Enter on a game runs it, as in every launcher. The line is the selected
  // one: the list selects the line a click or a key lands on.
  Bind(this, FileListBox1, &QAbstractItemView::activated, &TForm1::BitBtn1Click);
  Bind(this, RadioButton1, &QAbstractButton::clicked, &TForm1::RadioButton1Click);
  Bind(this, RadioButton2, &QAbstractButton::clicked, &TForm1::RadioButton2Click);
  Bind(this, RadioButton3, &QAbstractButton::clicked, &TForm1::RadioButton3Click);
  Bind(this, About1, &QAction::triggered, &TForm1::About1Click);
  auto* reread = new QAction(this);
  reread->setShortcut(QKeySequence(Qt::Key_F5));
  reread->setShortcutContext(Qt::WindowShortcut);
  addAction(reread);
  Bind(this, reread, &QAction::triggered, &TForm1::RereadFolder);
}

// The window gets the client area of the form definition below a menu bar of the height that
// the menu bar's font needs here.
void TForm1::FitClientArea() {
  const int menuHeight = MainMenu1->hasHeightForWidth()
                             ? MainMenu1->heightForWidth(kClientSize.width())
                             : MainMenu1->sizeHint().height();
  resize(kClientSize.width(), kClientSize.height() + menuHeight);
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) CentreOnScreen(*this);
}

void TForm1::Exit1Click() { close(); }

void TForm1::BitBtn1Click() {
  // Shown once the Run is on its way (or has failed to be asked): the caption's new layout
  // waits until then, not the Run.
  const auto showWaiting =
      qScopeGuard([this] { Bitbtn1->setText(QStringLiteral("Just A Moment...")); });
  TLaunchOptions options;
  options.Sound = SoundCheck1->isChecked();
  options.Eagle = EagleCheck1->isChecked();
  options.Breakpoint = BreakCheck1->isChecked();
  options.VideoMode = CheckedVideoMode();
  if (RadioButton1->isChecked()) options.CdEmulation = ceNone;
  if (RadioButton2->isChecked()) options.CdEmulation = ceIso;
  if (RadioButton3->isChecked()) options.CdEmulation = ceCd;
  options.FileName = FileNamePart(FileListBox1->fileName());
  const std::string command = BuildCommandLine(options);
  MemoLines lines(*RunMemo1);
  // The one-line box shows the command that runs however many lines it holds, also when the
  // batch file cannot be written.
  const auto showCommand = qScopeGuard([this] { RunMemo1->moveCursor(QTextCursor::Start); });
  // What runs is what the box holds now, in the folder the window shows now; the rest may wait
  // on a volume, so it is done off the GUI thread, after the Runs asked before this one.
  std::string bytes = PutCommand(lines, command);
  LaunchFolder folder{listing_->shownFolder(), listing_->directory()};
  runs_->Add(std::move(folder), std::move(bytes), [this](bool started) {
    // A failure keeps "Just A Moment..." until a later Run starts.
    if (started && runs_->waiting() == 0) Bitbtn1->setText(QStringLiteral("Press Run Button..."));
    emit runAnswered();
  });
}

int TForm1::CheckedVideoMode() const {
  const QRadioButton* const modes[] = {Video0, Video1, Video2, Video3, Video4};
  for (int mode = 0; mode < 5; ++mode) {
    if (modes[mode]->isChecked()) return mode;
  }
  return TLaunchOptions{}.VideoMode;  // not reached: one button of the group is always checked
}

void TForm1::RadioButton1Click() { ListImagesFor(*FileListBox1, ceNone); }

void TForm1::RadioButton2Click() { ListImagesFor(*FileListBox1, ceIso); }

void TForm1::RadioButton3Click() { ListImagesFor(*FileListBox1, ceCd); }

void TForm1::About1Click() { AboutBox().exec(); }

void TForm1::RereadFolder() { listing_->reread(); }

void TForm1::SelectOnFirstReading(const std::string& name) {
  listing_->selectOnFirstReading(name);
  // The game has the focus: Enter runs it, as a Run does.
  FileListBox1->setFocus(Qt::OtherFocusReason);
}

void TForm1::SetCdEmulation(TCdEmulation mode) {
  QRadioButton* const button = mode == ceIso  ? RadioButton2
                               : mode == ceCd ? RadioButton3
                                              : RadioButton1;
  button->setChecked(true);
  ListImagesFor(*FileListBox1, mode);  // as the button's click does
}

void TForm1::ShowFolder(const std::string& folder) { DirectoryListBox1->setDirectory(folder); }

void TForm1::SelectGameWhenListed(const std::string& folder, const std::string& name) {
  SelectWhenListed(*FileListBox1, folder, name);
  FileListBox1->setFocus(Qt::OtherFocusReason);
}

void TForm1::TakeFileDropsThrough(QObject& dropFilter) {
  setAcceptDrops(true);
  installEventFilter(&dropFilter);
  RunMemo1->viewport()->installEventFilter(&dropFilter);
}

}  // namespace kobalnch
