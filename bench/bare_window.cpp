// The floor for start-up: a bare Qt Widgets program that shows one empty window of the main
// window's size and waits to be ended.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(609, 421 + 21);  // the main window's client area and a menu bar
  window.show();
  return application.exec();
}
