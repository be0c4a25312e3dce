// Fuzzes the direct start of a batch file against the shell, for any line the user types. The
// input is what follows the emulator's name in the Command box; the box's lines become the batch
// file's bytes. Where the launch would start those bytes as one plain line, without the shell,
// the words it takes from them must be exactly the arguments the real /bin/sh passes the
// emulator when it runs the same bytes through the launch's runner.
#include <QPlainTextEdit>

#include <cstdint>
#include <string>

#include "launch/batch_file.h"
#include "platform/errors/error_classes.h"
#include "tests/fuzz/fuzz_fixture.h"
#include "widgets/memo_lines.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SetUp(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString typed =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  fuzz::CommandBox().setPlainText(QString::fromLatin1(kobalnch::kEmulatorName) + typed);
  const kobalnch::MemoLines lines(fuzz::CommandBox());
  const std::string bytes = kobalnch::BatchFileBytes(lines);
  const auto started = fuzz::WordsStartedWithoutShell(bytes);
  if (!started) return 0;  // left to the shell, as a launch leaves it
  fuzz::Check(fuzz::RunWithShell(bytes) == *started,
              "started without the shell, the emulator would get other words than the shell "
              "passes it",
              bytes);
  return 0;
}
