// Real launches: the real batch file, started by the real start request, run by the real command
// interpreter, starting a stub emulator that records what it was given.
#include <QTest>

#include "launch/command_line.h"
#include "launch/run_command.h"
#include "platform/errors.h"
#include "test_support.h"

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

const std::vector<std::string> kDefaultSwitches = {"-v", "2", "-s", "-1", "-e", "0", "-d", "0"};

// A working directory with the stub emulator's record directory and search path set up.
class LaunchFixture {
 public:
  explicit LaunchFixture(bool stubOnSearchPath) : savedPath_(qgetenv("PATH")) {
    stubDir_ = dir_.path() / "stub-out";
    fs::create_directory(stubDir_);
    qputenv("KOBA_STUB_DIR", QByteArray::fromStdString(stubDir_.string()));
    qunsetenv("KOBA_STUB_GATE");
    if (stubOnSearchPath) {
      InstallStubEmulator(dir_.path() / "bin");
      qputenv("PATH", QByteArray::fromStdString((dir_.path() / "bin").string()) + ":" + savedPath_);
    }
  }
  ~LaunchFixture() {
    qputenv("PATH", savedPath_);
    qunsetenv("KOBA_STUB_DIR");
    qunsetenv("KOBA_STUB_GATE");
  }

  fs::path path() const { return dir_.path(); }
  std::string log() const { return ReadBytes(stubDir_ / "log"); }
  bool waitUntilEnded() const {
    return WaitFor([&] { return log().find("ended\n") != std::string::npos; });
  }
  // The stub's working directory and arguments.
  std::vector<std::string> record() const { return SplitRecord(ReadBytes(stubDir_ / "record")); }
  fs::path stubDir() const { return stubDir_; }

 private:
  WorkingDirectory dir_;
  fs::path stubDir_;
  QByteArray savedPath_;
};

std::vector<std::string> Expected(const fs::path& cwd, const std::string& fileArgument) {
  std::vector<std::string> expected{cwd.string()};
  expected.insert(expected.end(), kDefaultSwitches.begin(), kDefaultSwitches.end());
  expected.push_back(fileArgument);
  return expected;
}

bool AnythingInjected(const fs::path& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().find("INJECTED") == 0) return true;
  }
  return false;
}

}  // namespace

class TestRealLaunch : public QObject {
  Q_OBJECT

 private slots:
  void namesReachTheEmulatorExactly_data();
  void namesReachTheEmulatorExactly();
  void refusedNamesWriteAndStartNothing_data();
  void refusedNamesWriteAndStartNothing();
  void emulatorOnlyInCurrentDirectory();
  void searchPathComesBeforeCurrentDirectory();
  void typedLinesRunAfterTheEmulatorEnds();
  void rewritingTheBatchFileNeverTearsALine();
};

void TestRealLaunch::namesReachTheEmulatorExactly_data() {
  QTest::addColumn<QByteArray>("fileName");
  QTest::addColumn<QByteArray>("argument");
  const auto row = [](const char* tag, const QByteArray& name) {
    QTest::newRow(tag) << name << name;
  };
  row("plain", "game.pce");
  row("space", "my game.pce");
  row("two spaces", "my  game.pce");
  row("apostrophe", "it's.pce");
  row("parentheses", "game (usa).pce");
  row("ampersand", "a&touch INJECTED-amp.pce");
  row("percent", "100%.pce");
  row("exclamation", "bang!.pce");
  row("command substitution", "$(touch INJECTED-subst).pce");
  row("backtick", "`touch INJECTED-tick`.pce");
  row("semicolon", "a;touch INJECTED-semi.pce");
  row("pipe and redirection", "a|touch INJECTED-pipe>x.pce");
  row("double quote and dollar", "\"$HOME\".pce");
  row("backslash", "a\\b.pce");
  row("glob characters", "*?[a].pce");
  row("tilde first", "~root.pce");
  row("non-ASCII letters", "Mär\xc3\xa7hen \xe6\x97\xa5\xe6\x9c\xac.pce");
  row("200 characters", QByteArray(196, 'a') + ".pce");
  row("200 characters with spaces", QByteArray(98, 'b') + "  " + QByteArray(96, 'c') + ".pce");
  row("only spaces", "   ");
  row("star alone", "*");
  row("question mark alone", "?");
  row("double quote", "say \"hi\".pce");
  row("255 bytes, the longest name", QByteArray(251, 'n') + ".pce");
  row("255 bytes of two-byte letters", QByteArray("\xc3\xa9").repeated(125) + "x.pce");
  QTest::newRow("dash alone") << QByteArray("-") << QByteArray("./-");
  QTest::newRow("leading dash") << QByteArray("-x.pce") << QByteArray("./-x.pce");
  QTest::newRow("leading dash and space") << QByteArray("-a b.pce") << QByteArray("./-a b.pce");
}

void TestRealLaunch::namesReachTheEmulatorExactly() {
  QFETCH(QByteArray, fileName);
  QFETCH(QByteArray, argument);
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  WriteBytes(fixture.path() / fileName.toStdString(), "game");

  TLaunchOptions options;
  options.FileName = fileName.toStdString();
  StringLines lines{"Ko-Ba!"};
  RunCommand(lines, BuildCommandLine(options));

  QVERIFY2(fixture.waitUntilEnded(), "the stub emulator did not run");
  QCOMPARE(fixture.record(), Expected(fixture.path(), argument.toStdString()));
  QVERIFY(!AnythingInjected(fixture.path()));
}

void TestRealLaunch::refusedNamesWriteAndStartNothing_data() {
  QTest::addColumn<QByteArray>("fileName");
  QTest::newRow("line feed") << QByteArray("a\ntouch INJECTED-lf.pce");
  QTest::newRow("carriage return") << QByteArray("a\rtouch INJECTED-cr.pce");
  QTest::newRow("tab") << QByteArray("a\tb.pce");
  QTest::newRow("byte invalid in UTF-8") << QByteArray("caf\xe9.pce");
}

void TestRealLaunch::refusedNamesWriteAndStartNothing() {
  QFETCH(QByteArray, fileName);
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  WriteBytes(fixture.path() / fileName.toStdString(), "game");
  TLaunchOptions options;
  options.FileName = fileName.toStdString();
  StringLines lines{"Ko-Ba!"};

  QVERIFY_THROWS_EXCEPTION(EFileNameError, RunCommand(lines, BuildCommandLine(options)));

  QCOMPARE(lines.Line(0), std::string("Ko-Ba!"));
  QVERIFY(!fs::exists(fixture.path() / "go.Bat"));
  QVERIFY(!AnythingInjected(fixture.path()));
}

void TestRealLaunch::emulatorOnlyInCurrentDirectory() {
  LaunchFixture fixture(/*stubOnSearchPath=*/false);
  InstallStubEmulator(fixture.path());
  StringLines lines{"Ko-Ba!"};
  RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce");
  QVERIFY2(fixture.waitUntilEnded(), "the emulator in the current directory was not found");
  QCOMPARE(fixture.record(), Expected(fixture.path(), "game.pce"));
}

void TestRealLaunch::searchPathComesBeforeCurrentDirectory() {
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  // A local copy that would leave a mark if it were chosen.
  WriteBytes(fixture.path() / "Ko-Ba!", "#!/bin/sh\ntouch LOCAL-COPY-RAN\n");
  fs::permissions(fixture.path() / "Ko-Ba!", fs::perms::owner_all);
  StringLines lines{"Ko-Ba!"};
  RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce");
  QVERIFY(fixture.waitUntilEnded());
  QVERIFY(!fs::exists(fixture.path() / "LOCAL-COPY-RAN"));
}

void TestRealLaunch::typedLinesRunAfterTheEmulatorEnds() {
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const fs::path gate = fixture.path() / "gate";
  qputenv("KOBA_STUB_GATE", QByteArray::fromStdString(gate.string()));
  const std::string logFile = (fixture.stubDir() / "log").string();
  StringLines lines{"Ko-Ba!", "echo after >> '" + logFile + "'"};

  RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce");

  // The call has returned while the emulator still waits at its gate.
  QVERIFY2(WaitFor([&] { return fixture.log() == "started\n"; }), "the stub did not start");
  QCOMPARE(fixture.log(), std::string("started\n"));
  WriteBytes(gate, "");
  QVERIFY(WaitFor([&] { return fixture.log().find("after") != std::string::npos; }));
  // The second line ran after the emulator had ended, and its CR did not reach "echo".
  QCOMPARE(fixture.log(), std::string("started\nended\nafter\n"));
}

void TestRealLaunch::rewritingTheBatchFileNeverTearsALine() {
  // Launches in quick succession rewrite the batch file while earlier command interpreters may
  // still be reading it. Whatever each one reads must be a whole command: a line cut in the
  // middle of the quoted name would run the name's inside.
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const std::string name = "x'; touch INJECTED; '.pce";
  TLaunchOptions options;
  options.FileName = name;
  const std::string command = BuildCommandLine(options);
  StringLines lines{"Ko-Ba!"};
  for (int launch = 0; launch < 1000; ++launch) RunCommand(lines, command);

  // Every interpreter has ended once no stub has started for a while.
  std::string seen;
  QVERIFY(WaitFor([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return std::exchange(seen, fixture.log()) == seen;
  }));
  QVERIFY(!AnythingInjected(fixture.path()));
  QCOMPARE(fixture.record().back(), name);
}

QTEST_APPLESS_MAIN(TestRealLaunch)
#include "tst_real_launch.moc"
