#include "app/command_line_options.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <string>
#include <vector>

#include "config-kobalnch.h"

namespace kobalnch {

namespace {

constexpr const char* kProgramName = "kobalnch";

// The arguments that are not options, as their bytes: the parser hands them back only as text,
// and a file name need not be valid text. Every option of the program is a flag, so these are
// the arguments that do not start with "-" (a lone "-" is a name), and all after "--".
std::vector<std::string> PositionalBytes(int argc, const char* const argv[]) {
  std::vector<std::string> names;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
      names.push_back(argument);
    }
  }
  return names;
}

CommandLineOptions EndWith(int exitCode, std::string output, std::string error) {
  CommandLineOptions options;
  options.exitCode = exitCode;
  options.output = std::move(output);
  options.error = std::move(error);
  return options;
}

}  // namespace

CommandLineOptions ParseCommandLine(int argc, const char* const argv[]) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "A front end for the console emulator Ko-Ba!: pick a game image in the browser, set the "
      "emulator's options and press Run."));
  // Not the parser's own help option, which offers the toolkit's options too (--help-all).
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Displays this help and exits."));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("path"),
      QStringLiteral("A folder to start the browser in, or a game image to start with, selected "
                     "in its folder."),
      QStringLiteral("[path]"));

  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const std::string usageHint = std::string("Try '") + kProgramName + " --help'.";
  if (!parser.parse(arguments)) {
    return EndWith(
        kUsageExitCode, {},
        std::string(kProgramName) + ": " + parser.errorText().toStdString() + " " + usageHint);
  }
  if (parser.isSet(help)) {
    // Without an application object the parser cannot know the program's name.
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QString::fromLatin1(kProgramName));
    return EndWith(0, text.toStdString(), {});
  }
  if (parser.isSet(version)) {
    return EndWith(0, std::string(kProgramName) + " " + KOBALNCH_VERSION + "\n", {});
  }

  const std::vector<std::string> paths = PositionalBytes(argc, argv);
  if (paths.size() > 1) {
    return EndWith(kUsageExitCode, {},
                   std::string(kProgramName) + ": one folder or game image at most. " + usageHint);
  }
  CommandLineOptions options;
  if (!paths.empty()) options.path = paths.front();
  return options;
}

int EndAsAsked(const CommandLineOptions& options) {
  std::fputs(options.output.c_str(), stdout);
  if (!options.error.empty()) std::fprintf(stderr, "%s\n", options.error.c_str());
  return options.exitCode.value_or(0);
}

int EndWithUsageError(const std::string& message) {
  return EndAsAsked(EndWith(kUsageExitCode, {}, std::string(kProgramName) + ": " + message));
}

}  // namespace kobalnch
