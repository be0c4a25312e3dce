// The floor for start-up: a bare Qt Widgets program that shows one empty window of the main
// window's size and waits to be ended. With the argument "text" the window shows one line of
// text as well, which shows what starting the font system costs any program that draws text.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(609, 421 + 21);  // the main window's client area and a menu bar
  if (argc > 1 && QByteArray(argv[1]) == "text") new QLabel(QStringLiteral("Ko-Ba!"), &window);
  window.show();
  return application.exec();
}
