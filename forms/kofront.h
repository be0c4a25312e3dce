// Unit Kofront: the main window. Its controls and their defaults are the form definition
// kofront.ui; this class links the game file browser, gives the radio groups their keys and
// binds the handlers.
#pragma once

#include <QMainWindow>

#include <memory>
#include <string>

#include "launch/launch_options.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QRadioButton;

namespace Ui {
class TForm1;
}

namespace kobalnch {

class TAboutBox;
class TBitBtn;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class FolderListing;
class LaunchReports;
class RunQueue;
class TPanel;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The box that Help, About shows: `aboutBox` when one has been given, else one of the
  // window's own, made when it is first needed (so that start-up does not pay for a box most
  // runs never show).
  void SetAboutBox(TAboutBox& aboutBox);
  TAboutBox& AboutBox();

  // The handlers. Each runs through the error report when the user triggers it; called
  // directly, a failure leaves to the caller. A Run's launch goes on off the GUI thread after
  // BitBtn1Click has returned: its failure comes through the error report when it answers.
  void Exit1Click();
  void BitBtn1Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void About1Click();
  // F5: the folder shown is read afresh, for both lists.
  void RereadFolder();

  // Has the start folder's first reading select `name` (a game given on the command line), so
  // that a Run launches it, also before that reading arrives, and gives the file list the focus,
  // so that Enter does too. Call before the window is shown.
  void SelectOnFirstReading(const std::string& name);

  // Checks the radio button of the CD emulation mode `mode` and lists that mode's game images,
  // as a click on the button does.
  void SetCdEmulation(TCdEmulation mode);
  // The browser goes to `folder`: the drive selector and both lists show it.
  void ShowFolder(const std::string& folder);
  // Selects the game `name` in the file list once the list shows `folder`, and gives the file
  // list the focus, so that Enter runs it.
  void SelectGameWhenListed(const std::string& folder, const std::string& name);
  // Has the window take what is dragged onto it, the Command box included, with `dropFilter`
  // seeing the drag's events first (an event filter).
  void TakeFileDropsThrough(QObject& dropFilter);

 signals:
  // A Run's launch has answered: started, or failed and reported.
  void runAnswered();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TForm1> ui_;

 public:
  // The controls of the form definition, named as the form names them.
  TPanel* const Panel1;                        // the game file browser's panel
  TDirectoryListBox* const DirectoryListBox1;  // the folders from the root to the current one
  TDriveComboBox* const DriveComboBox1;        // the drive selector
  TFileListBox* const FileListBox1;            // the game files of the current folder
  QLabel* const Label2;                        // "File Selection Menu:", the browser's heading
  TBitBtn* const Bitbtn1;                      // the Run button
  TPanel* const Panel3;                        // holds the CD emulation group
  QGroupBox* const GroupBox1;                  // "CD Emulation Options"
  QRadioButton* const RadioButton1;            // no CD emulation: cartridge images
  QRadioButton* const RadioButton2;            // ISO emulation: CD images
  QRadioButton* const RadioButton3;            // CD emulation: system card images
  QPlainTextEdit* const RunMemo1;              // the Command box, the lines of the batch file
  TPanel* const Panel2;                        // holds the options group
  QGroupBox* const GroupBox2;                  // "Options"
  QCheckBox* const SoundCheck1;                // sound emulation
  QCheckBox* const EagleCheck1;                // the Eagle graphics filter
  QLabel* const Image1;                        // the emulator's logo
  QCheckBox* const BreakCheck1;                // a debugger breakpoint at start
  TPanel* const Panel4;                        // holds the video mode group
  QGroupBox* const GroupBox3;                  // "Prefered Video Modes:"
  QRadioButton* const Video0;                  // video mode 0
  QRadioButton* const Video1;                  // video mode 1
  QRadioButton* const Video2;                  // video mode 2
  QRadioButton* const Video3;                  // video mode 3
  QRadioButton* const Video4;                  // video mode 4
  QLabel* const Label1;                        // "Command:", the Command box's label
  QMenuBar* const MainMenu1;                   // the main menu
  QMenu* const File1;                          // File: Run Ko-Ba!, Exit
  QAction* const RunKoBa1;                     // File, Run Ko-Ba!: the Run action
  QAction* const Exit1;                        // File, Exit: closes the window and ends the program
  QMenu* const Help1;                          // Help: About
  QAction* const About1;                       // Help, About: shows the About box

 private:
  // The client area below the menu bar, in pixels.
  static constexpr QSize kClientSize{609, 421};

  // The browser's folder, which the drive selector and both lists show.
  FolderListing* const listing_;

  void LinkBrowser();
  void BindHandlers();
  void FitClientArea();
  int CheckedVideoMode() const;

  TAboutBox* aboutBox_ = nullptr;
  std::unique_ptr<TAboutBox> ownAboutBox_;
  // Failed launches are told through the error report, in this window's thread.
  std::unique_ptr<LaunchReports> launchReports_;
  // The Runs asked for, launched one after the other off the GUI thread.
  std::unique_ptr<RunQueue> runs_;
};

}  // namespace kobalnch
