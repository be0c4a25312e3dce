// Real launches: the real batch file, started by the real start request, run by the real command
// interpreter, starting a stub emulator that records what it was given.
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>

#include <atomic>
#include <thread>

#include "launch/command_line.h"
#include "launch/run_command.h"
#include "platform/errors/error_classes.h"
#include "platform/start/start_request.h"
#include "test_support.h"

extern char** environ;

using namespace kobalnch;
using namespace kobalnch::test;

namespace {

// Whether the test may mount in a mount namespace of its own (made in main).
bool g_canMount = false;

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
  void emulatorFoundWhateverTheFolderIsCalled_data();
  void emulatorFoundWhateverTheFolderIsCalled();
  void shellChangingVariablesAreDropped();
  void writeProtectedFolderRunsFromThePrivateFolder();
  void folderAnsweringExistsToEveryNameGivesUp();
  void searchPathComesBeforeCurrentDirectory();
  void typedLinesRunAfterTheEmulatorEnds();
  void rewritingTheBatchFileNeverTearsALine();
  void whateverStandsAtTheBatchFileIsReplaced_data();
  void whateverStandsAtTheBatchFileIsReplaced();
  void batchFileThatCannotBeReplaced_data();
  void batchFileThatCannotBeReplaced();
  void swappedBatchFileIsNeverRun();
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
  // Characters that the Command box takes as a line or block break, or that no one sees there.
  QTest::newRow("paragraph separator U+2029") << QByteArray("a\xe2\x80\xa9touch INJECTED-ps #.pce");
  QTest::newRow("line separator U+2028") << QByteArray("a\xe2\x80\xa8touch INJECTED-ls #.pce");
  QTest::newRow("frame start U+FDD0") << QByteArray("a\xef\xb7\x90touch INJECTED-fs #.pce");
  QTest::newRow("frame end U+FDD1") << QByteArray("a\xef\xb7\x91touch INJECTED-fe #.pce");
  QTest::newRow("next line U+0085") << QByteArray("a\xc2\x85touch INJECTED-nel #.pce");
  QTest::newRow("noncharacter U+FFFE") << QByteArray("a\xef\xbf\xbe.pce");
  QTest::newRow("noncharacter U+10FFFF") << QByteArray("a\xf4\x8f\xbf\xbf.pce");
  QTest::newRow("vertical tab") << QByteArray("a\vtouch INJECTED-vt.pce");
  QTest::newRow("form feed") << QByteArray("a\ftouch INJECTED-ff.pce");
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

// The emulator in the game folder is run whatever the folder is called: no folder's name is ever
// read by the shell, where dash takes "%func" in a search path entry as a folder of functions to
// source and "%builtin" as a marker. A sibling that such a reading would pick leaves a mark.
void TestRealLaunch::emulatorFoundWhateverTheFolderIsCalled_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<bool>("onSearchPath");
  for (const char* name : {"Games 100%functional", "roms%builtin", "a:b", "-x", "it's \"q\" $HOME",
                           "two  spaces", "x%func"}) {
    QTest::addRow("game folder %s", name) << QString::fromUtf8(name) << false;
    // (A ":" ends a search path entry: no such folder can be one.)
    if (std::string(name).find(':') == std::string::npos) {
      QTest::addRow("search path folder %s", name) << QString::fromUtf8(name) << true;
    }
  }
}

void TestRealLaunch::emulatorFoundWhateverTheFolderIsCalled() {
  QFETCH(QString, folder);
  QFETCH(bool, onSearchPath);
  LaunchFixture fixture(/*stubOnSearchPath=*/false);
  const fs::path odd = fixture.path() / folder.toStdString();
  // What "Games 100%functional" would make dash source, and "x%func" too.
  for (const char* sibling : {"Games 100", "x"}) {
    fs::create_directories(fixture.path() / sibling);
    WriteBytes(fixture.path() / sibling / "Ko-Ba!",
               "touch '" + fixture.path().string() + "/INJECTED'\n");
  }
  InstallStubEmulator(odd);
  const QByteArray savedPath = qgetenv("PATH");
  if (onSearchPath) {
    qputenv("PATH", QByteArray::fromStdString(odd.string()) + ":" + savedPath);
  } else {
    fs::current_path(odd);
  }
  StringLines lines{"Ko-Ba!"};
  RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce");
  const fs::path ranIn = fs::current_path();
  fs::current_path(fixture.path());
  qputenv("PATH", savedPath);

  QVERIFY2(fixture.waitUntilEnded(), "the emulator was not found");
  QCOMPARE(fixture.record(), Expected(ranIn, "game.pce"));
  WaitForRunningLaunches();
  QVERIFY(!AnythingInjected(fixture.path()));
}

// Where /bin/sh is bash, exported functions would replace the runner's own steps; the shell's
// environment holds none of them. Tried with bash in the place of /bin/sh, in a mount namespace
// of the test's own.
void TestRealLaunch::shellChangingVariablesAreDropped() {
  if (!g_canMount) QSKIP("this machine does not let the test put bash in the place of /bin/sh");
  if (!fs::exists("/bin/bash")) QSKIP("bash is not installed");
  QCOMPARE(::mount("/bin/bash", "/bin/sh", nullptr, MS_BIND, nullptr), 0);
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const std::string mark = "() { touch '" + fixture.path().string() + "/INJECTED-";
  const std::vector<std::pair<std::string, std::string>> variables = {
      {"BASH_FUNC_read%%", mark + "read'; return 1; }"},
      {"BASH_FUNC_command%%", mark + "command'; }"},
      {"BASH_FUNC_exit%%", mark + "exit'; }"},
      {"BASH_ENV", fixture.path().string() + "/env.sh"},
      {"ENV", fixture.path().string() + "/env.sh"},
      {"SHELLOPTS", "xtrace:errexit"},
  };
  WriteBytes(fixture.path() / "env.sh", "touch '" + fixture.path().string() + "/INJECTED-env'\n");
  for (const auto& [name, value] : variables) ::setenv(name.c_str(), value.c_str(), 1);
  StringLines lines{"Ko-Ba!", "echo after >> '" + (fixture.stubDir() / "log").string() + "'"};
  RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce");
  for (const auto& [name, value] : variables) ::unsetenv(name.c_str());
  WaitForRunningLaunches();
  ::umount2("/bin/sh", MNT_DETACH);

  QCOMPARE(fixture.log(), std::string("started\nended\nafter\n"));
  QCOMPARE(fixture.record(), Expected(fixture.path(), "game.pce"));
  QVERIFY(!AnythingInjected(fixture.path()));
}

// A folder that this user may not write: the batch file lies in the user's runtime folder, and
// the emulator runs in the game's folder with the bare name.
void TestRealLaunch::writeProtectedFolderRunsFromThePrivateFolder() {
  if (::geteuid() == 0) QSKIP("root writes any folder; a read-only medium is tried elsewhere");
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const fs::path runtime = fixture.path() / "runtime";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
  const fs::path games = fixture.path() / "games";
  fs::create_directory(games);
  fs::permissions(games, fs::perms(0555));
  fs::current_path(games);
  StringLines lines{"Ko-Ba!"};
  RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce");
  fs::current_path(fixture.path());
  qputenv("XDG_RUNTIME_DIR", savedRuntime);

  QVERIFY2(fixture.waitUntilEnded(), "the emulator did not run");
  QCOMPARE(fixture.record(), Expected(games, "game.pce"));
  QCOMPARE(ReadBytes(runtime / "kobalnch" / "go.Bat"),
           std::string("Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce\r\n"));
  fs::permissions(games, fs::perms::owner_all);
}

// A folder whose file system answers "exists" to every new name (exists_fs.py): the launch gives
// up after a bounded number of names with the usual message, and nothing runs.
void TestRealLaunch::folderAnsweringExistsToEveryNameGivesUp() {
  if (!g_canMount) QSKIP("this machine does not let the test mount a file system");
  if (!fs::exists("/dev/fuse")) QSKIP("/dev/fuse is missing");
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const fs::path mount = fixture.path() / "exists";
  fs::create_directory(mount);
  const std::string script = std::string(KOBALNCH_SOURCE_DIR) + "/tests/launch/exists_fs.py";
  const char* argv[] = {"/usr/bin/python3", script.c_str(), mount.c_str(), nullptr};
  pid_t server = 0;
  QCOMPARE(
      ::posix_spawn(&server, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ),
      0);
  const auto mounted = [&] {
    return ReadBytes("/proc/self/mountinfo").find(" " + mount.string() + " ") != std::string::npos;
  };
  const bool ready = WaitFor([&] { return mounted() || ::waitpid(server, nullptr, WNOHANG) != 0; });
  if (!ready || !mounted()) {
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    QSKIP("the FUSE file system could not be mounted here (python3-fusepy)");
  }
  fs::current_path(mount);
  StringLines lines{"Ko-Ba!"};
  std::string message;
  try {
    RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce");
  } catch (const EFCreateError& error) {
    message = error.what();
  }
  fs::current_path(fixture.path());
  ::umount2(mount.c_str(), MNT_DETACH);
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);

  QCOMPARE(message, std::string("Cannot create file go.Bat"));
  QVERIFY(!fs::exists(fixture.stubDir() / "log"));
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
  constexpr int kLaunches = 1000;
  for (int launch = 0; launch < kLaunches; ++launch) RunCommand(lines, command);

  // Each launch's emulator ends (a torn line would start none), however late its interpreter.
  const auto ended = [&] {
    const std::string log = fixture.log();
    int count = 0;
    for (auto at = log.find("ended\n"); at != std::string::npos; at = log.find("ended\n", at + 1))
      ++count;
    return count;
  };
  QVERIFY2(WaitFor([&] { return ended() >= kLaunches; }, std::chrono::seconds(200)),
           qPrintable(QString::number(ended()) + " of the emulators ended"));
  QCOMPARE(ended(), kLaunches);
  QVERIFY(!AnythingInjected(fixture.path()));
  QCOMPARE(fixture.record().back(), name);
}

// A launch replaces whatever has the batch file's name, and writes through none of it: the
// emulator runs, and what the old name pointed to or shared keeps its content.
void TestRealLaunch::whateverStandsAtTheBatchFileIsReplaced_data() {
  QTest::addColumn<QString>("kind");
  for (const char* kind :
       {"symlink to a file", "hard link", "dangling symlink", "link to /dev/zero", "FIFO",
        "symlink to a directory", "ordinary file"}) {
    QTest::newRow(kind) << QString::fromLatin1(kind);
  }
}

void TestRealLaunch::whateverStandsAtTheBatchFileIsReplaced() {
  QFETCH(QString, kind);
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const fs::path batch = fixture.path() / "go.Bat";
  const fs::path other = fixture.path() / "precious.txt";
  WriteBytes(other, "keep me\n");
  if (kind == "symlink to a file") fs::create_symlink(other, batch);
  if (kind == "hard link") fs::create_hard_link(other, batch);
  if (kind == "dangling symlink") fs::create_symlink(fixture.path() / "created-through", batch);
  if (kind == "link to /dev/zero") fs::create_symlink("/dev/zero", batch);
  if (kind == "FIFO") QCOMPARE(::mkfifo(batch.c_str(), 0644), 0);
  if (kind == "symlink to a directory") fs::create_symlink(fixture.stubDir(), batch);
  if (kind == "ordinary file") WriteBytes(batch, std::string(5000, 'x'));
  ::umask(022);

  StringLines lines{"Ko-Ba!"};
  RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce");

  QVERIFY2(fixture.waitUntilEnded(), "the stub emulator did not run");
  QCOMPARE(fixture.record(), Expected(fixture.path(), "game.pce"));
  const fs::file_status status = fs::symlink_status(batch);
  QCOMPARE(status.type(), fs::file_type::regular);
  QCOMPARE(fs::hard_link_count(batch), std::uintmax_t(1));
  QCOMPARE(status.permissions(), fs::perms(0644));  // 0666 less the umask, as any new file
  QCOMPARE(ReadBytes(batch), std::string("Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce\r\n"));
  QCOMPARE(ReadBytes(other), std::string("keep me\n"));
  QVERIFY(!fs::exists(fixture.path() / "created-through"));
  QVERIFY(fs::is_directory(fixture.stubDir()));
  QCOMPARE(FileNames(fixture.path()),
           (std::vector<std::string>{"bin", "go.Bat", "precious.txt", "stub-out"}));
}

// What refuses a new batch file gives the old message; nothing is written or started.
void TestRealLaunch::batchFileThatCannotBeReplaced_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("read-only go.Bat") << "read-only file";
  QTest::newRow("directory named go.Bat") << "directory";
}

void TestRealLaunch::batchFileThatCannotBeReplaced() {
  QFETCH(QString, kind);
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const fs::path batch = fixture.path() / "go.Bat";
  if (kind == "read-only file") {
    WriteBytes(batch, "echo old\r\n");
    fs::permissions(batch, fs::perms(0444));
  }
  if (kind == "directory") fs::create_directory(batch);
  const auto before = FileNames(fixture.path());
  StringLines lines{"Ko-Ba!"};
  try {
    RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce");
    QFAIL("the batch file was written");
  } catch (const EFCreateError& error) {
    QCOMPARE(std::string(error.what()), std::string("Cannot create file go.Bat"));
  }
  fs::permissions(fixture.path(), fs::perms::owner_all, fs::perm_options::add);
  QCOMPARE(FileNames(fixture.path()), before);
  if (fs::is_regular_file(batch)) QCOMPARE(ReadBytes(batch), std::string("echo old\r\n"));
  QVERIFY(!fs::exists(fixture.stubDir() / "log"));
}

// Another program that can write the folder puts its own file in the batch file's place again
// and again while launches go on: the command interpreter runs only what the front end wrote.
void TestRealLaunch::swappedBatchFileIsNeverRun() {
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const fs::path batch = fixture.path() / "go.Bat";
  const fs::path evil = fixture.path() / "evil";
  const std::string evilBytes = "touch '" + (fixture.path() / "INJECTED").string() + "'\r\n";
  std::atomic<bool> stop = false;
  std::atomic<int> swaps = 0;
  std::thread swapper([&] {
    while (!stop) {
      WriteBytes(evil, evilBytes);
      if (::rename(evil.c_str(), batch.c_str()) == 0) ++swaps;
    }
  });
  const int launches = 50;
  StringLines lines{"Ko-Ba!"};
  for (int launch = 0; launch < launches; ++launch) {
    RunCommand(lines, "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce");
  }
  const bool allRan = WaitFor([&] {
    const std::string log = fixture.log();
    int ended = 0;
    for (auto at = log.find("ended\n"); at != std::string::npos; at = log.find("ended\n", at + 1)) {
      ++ended;
    }
    return ended == launches;
  });
  stop = true;
  swapper.join();
  QVERIFY(swaps > 0);
  QVERIFY2(allRan, "not every launch started the emulator");
  QVERIFY(!AnythingInjected(fixture.path()));
}

int main(int argc, char** argv) {
  // Mounts of the test's own, private to it and gone when it ends. Done while the process still
  // has one thread.
  g_canMount = ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  TestRealLaunch test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_real_launch.moc"
