// The program body: creates the main window and the About box, shows the main window and runs
// until it closes.
#include "app/application.h"
#include "forms/kofront.h"
#include "forms/unit2.h"

int main(int argc, char* argv[]) {
  kobalnch::TApplication application(argc, argv);
  kobalnch::TForm1 Form1;        // the main form: closing it ends the program
  kobalnch::TAboutBox AboutBox;  // hidden until Help, About
  Form1.SetAboutBox(AboutBox);
  Form1.show();
  application.exec();
  return 0;
}
