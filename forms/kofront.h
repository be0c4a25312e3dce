// Unit Kofront: the main window. Its controls and their defaults are the form definition
// kofront.ui; this class links the game file browser, gives the radio groups their keys and
// binds the handlers.
#pragma once

#include <QMainWindow>

#include <memory>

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
class TPanel;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The box that Help, About shows: `aboutBox` when one has been given, else one of the
  // window's own, made when it is first needed (making it costs the start-up a tenth of its
  // time, for a box most runs never show).
  void SetAboutBox(TAboutBox& aboutBox);
  TAboutBox& AboutBox();

  // The handlers. Each runs through the error report when the user triggers it; called
  // directly, a failure leaves to the caller.
  void Exit1Click();
  void BitBtn1Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void About1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TForm1> ui_;

 public:
  // The controls of the form definition.
  TPanel* const Panel1;
  TDirectoryListBox* const DirectoryListBox1;
  TDriveComboBox* const DriveComboBox1;
  TFileListBox* const FileListBox1;
  QLabel* const Label2;
  TBitBtn* const Bitbtn1;
  TPanel* const Panel3;
  QGroupBox* const GroupBox1;
  QRadioButton* const RadioButton1;
  QRadioButton* const RadioButton2;
  QRadioButton* const RadioButton3;
  QPlainTextEdit* const RunMemo1;
  TPanel* const Panel2;
  QGroupBox* const GroupBox2;
  QCheckBox* const SoundCheck1;
  QCheckBox* const EagleCheck1;
  QLabel* const Image1;
  QCheckBox* const BreakCheck1;
  TPanel* const Panel4;
  QGroupBox* const GroupBox3;
  QRadioButton* const Video0;
  QRadioButton* const Video1;
  QRadioButton* const Video2;
  QRadioButton* const Video3;
  QRadioButton* const Video4;
  QLabel* const Label1;
  QMenuBar* const MainMenu1;
  QMenu* const File1;
  QAction* const RunKoBa1;
  QAction* const Exit1;
  QMenu* const Help1;
  QAction* const About1;

 private:
  // The client area below the menu bar, in pixels.
  static constexpr QSize kClientSize{609, 421};

  void LinkBrowser();
  void BindHandlers();
  void FitClientArea();
  int CheckedVideoMode() const;

  TAboutBox* aboutBox_ = nullptr;
  std::unique_ptr<TAboutBox> ownAboutBox_;
};

}  // namespace kobalnch
