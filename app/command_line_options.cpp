#include "app/command_line_options.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/toolkit_options.h"
#include "config-kobalnch.h"

namespace kobalnch {

namespace {

// The option named by `argument` ("-style", "--style=Fusion"): its name without dashes and
// without "=value", and whether the value is in the argument itself.
struct OptionWord {
  std::string_view name;
  bool hasValue;
};
OptionWord OptionIn(std::string_view argument) {
  argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
  const auto equals = argument.find('=');
  return {argument.substr(0, equals), equals != std::string_view::npos};
}

// The arguments that are not options, as their bytes: the parser hands them back only as text,
// and a file name need not be valid text. These are the arguments that do not start with "-" (a
// lone "-" is a name) and are no toolkit option's value, and all after "--".
std::vector<std::string> PositionalBytes(int argc, const char* const argv[]) {
  std::vector<std::string> names;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
      names.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else {
      const OptionWord option = OptionIn(argument);
      const ToolkitOption* toolkit = FindToolkitOption(option.name);
      if (toolkit != nullptr && toolkit->takesValue && !option.hasValue) ++i;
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
      "emulator's options and press Run.\nIt takes the options of every Qt program too, such as "
      "-style, -platform, -display and -reverse."));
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

  // Qt's own options (-style, -reverse, -display ...) are the application object's; they are
  // known here only so that they are not refused, nor taken for the path. Words of one dash are
  // options of that name, as in every Qt program, not letters to be read one by one.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const ToolkitOption& toolkit : ToolkitOptions()) {
    QCommandLineOption option(
        QString::fromLatin1(toolkit.name.data(), qsizetype(toolkit.name.size())), QString());
    if (toolkit.takesValue) option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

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
