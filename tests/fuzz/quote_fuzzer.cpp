// Fuzzes the whole road of a file name to the emulator. For any byte string that the command
// line composer accepts as a file name: the command goes into line 0 of a real Command box
// (offscreen), the box's lines become the batch file's bytes, and the real /bin/sh runs that
// written bytes, handed over in a memory file through the same runner as a launch uses. The
// emulator (a script that prints its arguments) must get back exactly the switches and the
// name, and nothing else may run: the search path holds the emulator alone, and any other
// output of the shell shows. Where the batch file is one plain line, which a launch starts
// without the shell, the words the launch takes from it must be the ones the shell passed.
#include <QPlainTextEdit>

#include <cstdint>
#include <string>

#include "launch/batch_file.h"
#include "launch/command_line.h"
#include "launch/run_command.h"
#include "platform/errors/error_classes.h"
#include "tests/fuzz/fuzz_fixture.h"
#include "widgets/memo_lines.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SetUp(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  if (name.empty()) return 0;  // an empty name is never passed
  kobalnch::TLaunchOptions options;
  options.FileName = name;
  std::string command;
  try {
    command = kobalnch::BuildCommandLine(options);
  } catch (const kobalnch::EFileNameError&) {
    return 0;  // refused with a message: nothing is written or run
  }
  fuzz::CommandBox().setPlainText(QString::fromLatin1(kobalnch::kEmulatorName));
  kobalnch::MemoLines lines(fuzz::CommandBox());
  std::string printed;
  kobalnch::RunCommand(lines, command, [&](const kobalnch::BatchFile& batchFile) {
    printed = fuzz::RunWithShell(batchFile.bytes);
  });

  fuzz::Check(lines.Count() == 1 && lines.Line(0) == command, "line 0 of the Command box differs",
              command);
  const std::string bytes = kobalnch::BatchFileBytes(lines);
  fuzz::Check(bytes == command + "\r\n", "the batch file's bytes differ", command);
  std::string expected;
  for (const char* word : {"-v", "2", "-s", "-1", "-e", "0", "-d", "0"}) {
    expected += word;
    expected += '\0';
  }
  expected += (name[0] == '-' ? "./" + name : name) + '\0';
  fuzz::Check(printed == expected,
              "the emulator got " + std::to_string(printed.size()) + " bytes, not " +
                  std::to_string(expected.size()),
              command);
  if (const auto started = fuzz::WordsStartedWithoutShell(bytes)) {
    fuzz::Check(*started == printed,
                "started without the shell, the emulator would get other words", command);
  }
  return 0;
}
