// The floor for start-up: a bare Qt Widgets program that shows one window of the main window's
// size and waits to be ended. With the argument "menu-text" the window has a menu bar with the
// main window's menus and one line of text, laid out as the user sees it: what starting the
// font system and painting text costs any program that draws a letter.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  if (argc > 1 && QByteArray(argv[1]) == "menu-text") {
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Run Ko-Ba!"));
    file->addAction(QStringLiteral("&Exit"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    window.setCentralWidget(new QLabel(QStringLiteral("Command:")));
  }
  window.resize(609, 421 + 21);  // the main window's client area and a menu bar
  window.show();
  return application.exec();
}
