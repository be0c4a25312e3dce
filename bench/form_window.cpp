// The second floor for start-up, written apart from the program's forms: a plain Qt Widgets
// program with the widgets the main window holds, each in the place and with the caption the
// user sees there (a menu bar, a picture, a label and a one-line text box, four panels with
// three group boxes, eight radio buttons and three check boxes, a combo box, two lists of a
// few lines and a push button with a glyph). What Qt charges any program for these widgets:
// fonts, shaping, the style's frames and indicators, the first paint of each. With the argument
// "child" the window runs in a child process that the process started waits for, as in a
// program whose process started must end with its window whatever its threads still wait on:
// what a fork of a Qt program costs at start.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

template <typename Widget>
Widget* Place(Widget* widget, int x, int y, int width, int height) {
  widget->setGeometry(x, y, width, height);
  return widget;
}

QFrame* Panel(QWidget* parent, int x, int y, int width, int height) {
  auto* panel = Place(new QFrame(parent), x, y, width, height);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAutoFillBackground(true);
  panel->setBackgroundRole(QPalette::Button);
  return panel;
}

QFont Bold(bool underline) {
  QFont font;
  font.setBold(true);
  font.setUnderline(underline);
  return font;
}

template <typename Button>
void Buttons(QGroupBox* group, std::initializer_list<const char*> captions, int x, int y, int step,
             int width, bool underline) {
  for (const char* caption : captions) {
    auto* button = Place(new Button(QString::fromLatin1(caption), group), x, y, width, 17);
    button->setFont(Bold(underline));
    y += step;
  }
}

// A picture of the main window's picture's size, drawn rather than read.
QPixmap Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) line[x] = qRgb(255 - y * 255 / height, x * 255 / width, 96);
  }
  return QPixmap::fromImage(image);
}

// Returns in a child process; the process started waits for it and ends as it ends.
void RunInChild() {
  const pid_t child = fork();
  if (child <= 0) return;  // the child, or no child to be had: the window runs here
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) _exit(1);
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && QByteArray(argv[1]) == "child") RunInChild();
  QApplication application(argc, argv);
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Run Ko-Ba!"));
  file->addAction(QStringLiteral("&Exit"));
  window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
  auto* client = new QWidget;
  window.setCentralWidget(client);
  client->setAutoFillBackground(true);
  client->setPalette(QPalette(Qt::white));

  Place(new QLabel(client), 200, 146, 409, 273)->setPixmap(Picture(409, 273));
  Place(new QLabel(QStringLiteral("Command:"), client), 192, 402, 99, 16);
  auto* command = Place(new QPlainTextEdit(client), 292, 400, 309, 21);
  command->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  command->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  QFrame* browser = Panel(client, 4, 4, 197, 319);
  Place(new QLabel(QStringLiteral("File Selection Menu:"), browser), 4, 4, 189, 16)
      ->setFont(Bold(false));
  Place(new QComboBox(browser), 6, 23, 187, 22)->addItem(QStringLiteral("/"));
  auto* folders = Place(new QListWidget(browser), 6, 48, 187, 99);
  folders->addItems({QStringLiteral("/"), QStringLiteral("home"), QStringLiteral("games")});
  auto* games = Place(new QListWidget(browser), 6, 150, 187, 163);
  games->addItems({QStringLiteral("bomberman.pce"), QStringLiteral("r-type.pce"),
                   QStringLiteral("splatterhouse.pce")});

  auto* run = Place(new QPushButton(QStringLiteral("Run Ko-Ba!"), client), 206, 98, 399, 43);
  run->setFont(QFont(QStringLiteral("Arial Black"), 10, QFont::Bold));
  QPixmap glyph(32, 32);
  glyph.fill(Qt::darkGreen);
  run->setIcon(glyph);
  run->setIconSize(glyph.size());

  auto* cd =
      Place(new QGroupBox(QStringLiteral("CD Emulation Options"), Panel(client, 206, 4, 197, 89)),
            4, 0, 185, 81);
  Buttons<QRadioButton>(cd, {"No CD Emulation", "ISO Emulation", "CD Emulation"}, 4, 16, 21, 139,
                        true);
  auto* options = Place(new QGroupBox(QStringLiteral("Options"), Panel(client, 408, 2, 197, 89)), 4,
                        2, 185, 81);
  Buttons<QCheckBox>(options, {"Sound Emulation?", "Eagle Graphism?", "Set Breakpoint?"}, 4, 18, 20,
                     155, true);
  auto* video =
      Place(new QGroupBox(QStringLiteral("Prefered Video Modes:"), Panel(client, 4, 328, 197, 89)),
            4, 4, 189, 81);
  Buttons<QRadioButton>(video, {"Video 0", "Video 1", "Video 2"}, 4, 16, 21, 65, false);
  Buttons<QRadioButton>(video, {"Video 3", "Video 4"}, 86, 18, 20, 65, false);

  window.resize(609, 421 + window.menuBar()->sizeHint().height());
  window.show();
  return application.exec();
}
