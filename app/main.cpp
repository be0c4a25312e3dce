// The program body: reads the command line, opens the window system (which takes Qt's own
// options), creates the main window (which makes the About box when Help, About first needs
// it), shows the main window and runs until it closes; the process started ends with it at once
// (program_process.h).
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/application.h"
#include "app/command_line_options.h"
#include "app/display_guard.h"
#include "app/program_process.h"
#include "app/start_place.h"
#include "app/window_drops.h"
#include "forms/kofront.h"
#include "launch/program_launches.h"
#include "platform/errors/handler_failure.h"

namespace {

int RunProgram(int argc, char* argv[], const kobalnch::CommandLineOptions& options) {
  kobalnch::StartPlace start;
  try {
    start = kobalnch::EnterStartPlaceWaiting(options.path, std::cerr);
  } catch (const std::runtime_error& error) {
    return kobalnch::EndWithUsageError(error.what());
  }

  std::unique_ptr<kobalnch::TApplication> application;
  {
    const kobalnch::DisplayGuard noDisplayAbort;
    application = std::make_unique<kobalnch::TApplication>(argc, argv);
  }
  try {
    kobalnch::TForm1 Form1;  // the main form: closing it ends the program
    kobalnch::ApplyStartMode(Form1, start);
    kobalnch::SelectStartFile(Form1, start);
    new kobalnch::WindowDrops(Form1);  // a game image or a folder dropped onto the window
    Form1.show();
    application->exec();
  } catch (const std::exception& error) {
    // The window could not be made, for instance because the folder the program was started
    // in has been removed: the user is told why, and the program ends.
    kobalnch::ShowException(error);
    return 1;
  }
  // The emulators still running get their error output passed on until they end.
  kobalnch::WaitForLaunchesToEnd();
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before anything opens a descriptor, starts a launch or the program's own process.
  kobalnch::PrepareProgramForLaunches();
  // Before the application object, so that --help and --version need no display.
  const kobalnch::CommandLineOptions options = kobalnch::ParseCommandLine(argc, argv);
  if (options.exitCode) return kobalnch::EndAsAsked(options);
  kobalnch::RunProgramInChildProcess();
  const int exitCode = RunProgram(argc, argv, options);
  kobalnch::ReportProgramEnd(exitCode);
  return exitCode;
}
