// The program body: creates the main window (which makes the About box when Help, About first
// needs it), shows the main window and runs until it closes.
#include <exception>

#include "app/application.h"
#include "forms/kofront.h"
#include "platform/error_report.h"

int main(int argc, char* argv[]) {
  kobalnch::TApplication application(argc, argv);
  try {
    kobalnch::TForm1 Form1;  // the main form: closing it ends the program
    Form1.show();
    application.exec();
  } catch (const std::exception& error) {
    // The window could not be made, for instance because the folder the program was started
    // in has been removed: the user is told why, and the program ends.
    kobalnch::ShowException(error);
    return 1;
  }
  return 0;
}
