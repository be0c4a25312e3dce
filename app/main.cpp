// The program body: creates the main window and the About box, shows the main window and runs
// until it closes.
#include <exception>

#include "app/application.h"
#include "forms/kofront.h"
#include "forms/unit2.h"
#include "platform/error_report.h"

int main(int argc, char* argv[]) {
  kobalnch::TApplication application(argc, argv);
  try {
    kobalnch::TForm1 Form1;        // the main form: closing it ends the program
    kobalnch::TAboutBox AboutBox;  // hidden until Help, About
    Form1.SetAboutBox(AboutBox);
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
