// Real launches: the real batch file, started by the real start request, run by the real command
// interpreter, starting a stub emulator that records what it was given.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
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

const char* const kCommand = "Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce";

// Environment variables set while the object lives.
class ScopedVariables {
 public:
  ScopedVariables(std::initializer_list<std::pair<const char*, QByteArray>> variables) {
    for (const auto& [name, value] : variables) {
      if (value.isNull()) continue;
      names_.push_back(name);
      qputenv(name, value);
    }
  }
  ~ScopedVariables() {
    for (const char* name : names_) qunsetenv(name);
  }
  ScopedVariables(const ScopedVariables&) = delete;
  ScopedVariables& operator=(const ScopedVariables&) = delete;

 private:
  std::vector<const char*> names_;
};

// What the error report would show of the launches started through starter().
class ToldReports {
 public:
  BatchStarter starter() {
    return StartWatched([this](const ELaunchError& failure) {
      const std::lock_guard lock(mutex_);
      told_.push_back(failure.what());
    });
  }
  std::vector<std::string> told() {
    const std::lock_guard lock(mutex_);
    return told_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> told_;
};

// Whether every launch has ended within the usual wait (a launch that never ends leaves a
// thread behind that waits for it).
bool LaunchesEnd() {
  const auto ended = std::make_shared<std::atomic<bool>>(false);
  std::thread([ended] {
    WaitForRunningLaunches();
    *ended = true;
  }).detach();
  return WaitFor([&] { return ended->load(); });
}

// How the front end's stand-in is started.
struct HarnessStart {
  std::vector<std::string> through;  // the program that starts it (nohup)
  bool signalsBlocked = false;
  bool childEndsIgnored = false;  // SIGCHLD ignored, as some supervisors leave it
  bool withoutStandardError = false;
};

// The front end's stand-in (launch_harness.cpp), running `lines` in the current directory, in a
// process group of its own, its standard error in `errors`.
class Harness {
 public:
  Harness(const fs::path& errors, const std::vector<std::string>& lines,
          const HarnessStart& how = {}) {
    std::vector<std::string> words = how.through;
    words.push_back(LAUNCH_HARNESS_PATH);
    words.insert(words.end(), lines.begin(), lines.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (how.withoutStandardError) {
      posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t mask;
    sigfillset(&mask);
    // (An ignored signal stays ignored across exec; a shell in between would not keep SIGCHLD so.)
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    if (how.childEndsIgnored) {
      sigdelset(&mask, SIGCHLD);
      ::sigaction(SIGCHLD, &ignore, &previous);
    }
    posix_spawnattr_setsigdefault(&attributes, &mask);
    if (!how.signalsBlocked) sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    started_ = ::posix_spawn(&process_, argv[0], &actions, &attributes, argv.data(), environ) == 0;
    if (how.childEndsIgnored) ::sigaction(SIGCHLD, &previous, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Harness() {
    if (!started_ || ended_) return;
    ::kill(-process_, SIGKILL);
    ::waitpid(process_, nullptr, 0);
  }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  bool started() const { return started_; }
  pid_t process() const { return process_; }
  // Waits for its end; returns whether it came.
  bool waitForEnd() {
    ended_ = ended_ || WaitFor([&] { return ::waitpid(process_, &status_, WNOHANG) == process_; });
    return ended_;
  }
  int status() const { return status_; }

 private:
  pid_t process_ = 0;
  int status_ = 0;
  bool started_ = false;
  bool ended_ = false;
};

// The stub's record of how it was started: "session N", "SigBlk: ...", "SigIgn: ...",
// "descriptors 0 1 2".
std::map<std::string, std::string> ProcessRecord(const fs::path& stubDir) {
  std::map<std::string, std::string> record;
  std::istringstream lines(ReadBytes(stubDir / "process"));
  for (std::string line; std::getline(lines, line);) {
    const auto gap = line.find_first_of(" \t");
    if (gap == std::string::npos) continue;
    record[line.substr(0, gap)] = line.substr(line.find_first_not_of(" \t", gap));
  }
  return record;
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
  void shellChangingVariablesAreDropped_data();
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
  void reportTellsOnlyTheEmulatorsEnd_data();
  void reportTellsOnlyTheEmulatorsEnd();
  void typedLinesRunAsABatchOfTheirOwn_data();
  void typedLinesRunAsABatchOfTheirOwn();
  void gamePlaysOnWhenTheFrontEndEnds_data();
  void gamePlaysOnWhenTheFrontEndEnds();
  void emulatorStartsCleanHoweverTheFrontEndStarted_data();
  void emulatorStartsCleanHoweverTheFrontEndStarted();
  void plainLineStartsTheEmulatorAsTheShellWould_data();
  void plainLineStartsTheEmulatorAsTheShellWould();
  void programLeftRunningDelaysNoReport();
  void emulatorThatCannotRunIsTold_data();
  void emulatorThatCannotRunIsTold();
  void searchPathEntriesAreFolders_data();
  void searchPathEntriesAreFolders();
  void privateFolderOthersMayUseIsNeverWritten_data();
  void privateFolderOthersMayUseIsNeverWritten();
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
  row("tilde alone", "~");
  row("tilde and a user's name alone", "~root");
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

// Where /bin/sh is bash, exported functions would replace the runner's own steps, and BASH_ENV
// would be read at its start; the shell's environment holds none of them. Tried with bash in
// the place of /bin/sh, in a mount namespace of the test's own: as sh (which ignores BASH_ENV),
// and under its own name (which reads it).
void TestRealLaunch::shellChangingVariablesAreDropped_data() {
  QTest::addColumn<QString>("shell");
  QTest::newRow("bash as sh") << "/bin/bash";
  QTest::newRow("bash by its own name") << BASH_BY_ITS_NAME_PATH;
}

void TestRealLaunch::shellChangingVariablesAreDropped() {
  QFETCH(QString, shell);
  if (!g_canMount) QSKIP("this machine does not let the test put bash in the place of /bin/sh");
  if (!fs::exists("/bin/bash")) QSKIP("bash is not installed");
  QCOMPARE(::mount(shell.toUtf8().constData(), "/bin/sh", nullptr, MS_BIND, nullptr), 0);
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

// What the report tells of a launch: the emulator's own end, whatever the lines typed below the
// command do or write (an empty text: no report).
void TestRealLaunch::reportTellsOnlyTheEmulatorsEnd_data() {
  QTest::addColumn<QByteArray>("exitCode");
  QTest::addColumn<QByteArray>("signal");
  QTest::addColumn<QByteArray>("error");
  QTest::addColumn<QStringList>("typed");
  QTest::addColumn<QString>("told");
  const QByteArray none;
  QTest::newRow("ends well, then a typed exit 7")
      << QByteArray("0") << none << none << QStringList{"exit 7"} << QString();
  QTest::newRow("crash, then a typed line")
      << none << QByteArray("11") << QByteArray("oops") << QStringList{"true"}
      << "Ko-Ba! was ended by signal 11 (Segmentation fault), after writing:\noops";
  QTest::newRow("crash alone") << none << QByteArray("11") << QByteArray("oops") << QStringList()
                               << "Ko-Ba! was ended by signal 11 (Segmentation fault), after "
                                  "writing:\noops";
  QTest::newRow("failure, then a typed line that succeeds")
      << QByteArray("3") << none << QByteArray("no sound device") << QStringList{"true"}
      << "Ko-Ba! ended with exit status 3, after writing:\nno sound device";
  QTest::newRow("failure, then a typed line that fails and writes")
      << QByteArray("3") << none << QByteArray("no sound device")
      << QStringList{"echo typed noise >&2; exit 9"}
      << "Ko-Ba! ended with exit status 3, after writing:\nno sound device";
  QTest::newRow("exit status 139 of its own")
      << QByteArray("139") << none << none << QStringList() << "Ko-Ba! ended with exit status 139";
  QTest::newRow("eight lines: the last five told")
      << QByteArray("1") << none << QByteArray("l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8") << QStringList()
      << "Ko-Ba! ended with exit status 1, after writing:\nl4\nl5\nl6\nl7\nl8";
  QTest::newRow("a line ended by CR LF")
      << QByteArray("2") << none << QByteArray("oops\r") << QStringList{"true"}
      << "Ko-Ba! ended with exit status 2, after writing:\noops";
  // A shell's way of telling an end by hangup or terminate is the user's end too.
  QTest::newRow("exit status 129")
      << QByteArray("129") << none << QByteArray("hung up") << QStringList() << QString();
  QTest::newRow("exit status 143")
      << QByteArray("143") << none << QByteArray("terminated") << QStringList{"true"} << QString();
}

void TestRealLaunch::reportTellsOnlyTheEmulatorsEnd() {
  QFETCH(QByteArray, exitCode);
  QFETCH(QByteArray, signal);
  QFETCH(QByteArray, error);
  QFETCH(QStringList, typed);
  QFETCH(QString, told);
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const ScopedVariables ending{
      {"KOBA_STUB_EXIT", exitCode}, {"KOBA_STUB_SIGNAL", signal}, {"KOBA_STUB_ERROR", error}};
  StringLines lines{"Ko-Ba!"};
  for (const QString& line : typed) lines.Add(line.toStdString());
  ToldReports reports;

  RunCommand(lines, kCommand, reports.starter());

  QVERIFY2(fixture.waitUntilEnded(), "the stub emulator did not run");
  QVERIFY2(LaunchesEnd(), "the launch did not end");
  QStringList shown;
  for (const std::string& report : reports.told()) shown << QString::fromStdString(report);
  QCOMPARE(shown, told.isEmpty() ? QStringList() : QStringList{told});
}

// The lines typed below the command do what they would do as a batch of their own run by
// /bin/sh, line by line, whatever they are; none reaches the program that runs them.
void TestRealLaunch::typedLinesRunAsABatchOfTheirOwn_data() {
  QTest::addColumn<QStringList>("typed");
  const QString mark2 = "echo 2 >> marks";
  const QString mark3 = "echo 3 >> marks";
  QTest::newRow("continue") << QStringList{"continue", mark3};
  QTest::newRow("break") << QStringList{"break", mark3};
  QTest::newRow("return") << QStringList{mark2, "return 9", "echo 4 >> marks"};
  QTest::newRow("readonly") << QStringList{
      "readonly kobalnch_line kobalnch_typed kobalnch_status kobalnch_first", mark3,
      "echo 4 >> marks"};
  QTest::newRow("set -e") << QStringList{"set -e", mark3, "false", "echo 5 >> marks"};
  QTest::newRow("exit") << QStringList{mark2, "exit 7", "echo 4 >> marks"};
  QTest::newRow("every line in order") << QStringList{mark2, mark3, "echo 4 >> marks"};
  QTest::newRow("a variable set on one line, read on the next")
      << QStringList{"kept=here", "echo \"$kept\" >> marks"};
  QTest::newRow("message naming go.Bat and the line")
      << QStringList{mark2, "no-such-command-here 2>> marks"};
}

void TestRealLaunch::typedLinesRunAsABatchOfTheirOwn() {
  QFETCH(QStringList, typed);
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  StringLines lines{"Ko-Ba!"};
  for (const QString& line : typed) lines.Add(line.toStdString());
  RunCommand(lines, kCommand);
  QVERIFY2(fixture.waitUntilEnded(), "the stub emulator did not run");
  QVERIFY2(LaunchesEnd(), "the launch did not end");

  // The same lines as a batch of their own, its first line the emulator's.
  const fs::path alone = fixture.path() / "alone";
  fs::create_directory(alone);
  const std::string script = "\n" + typed.join('\n').toStdString() + "\n";
  const char* argv[] = {"/bin/sh", "-c", script.c_str(), "go.Bat", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, alone.c_str());
  pid_t shell = 0;
  QCOMPARE(
      ::posix_spawn(&shell, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ),
      0);
  posix_spawn_file_actions_destroy(&actions);
  QVERIFY(WaitFor([&] { return ::waitpid(shell, nullptr, WNOHANG) == shell; }));

  const std::string marks = ReadBytes(fixture.path() / "marks");
  QCOMPARE(marks, ReadBytes(alone / "marks"));
  QVERIFY2(!marks.empty(), "no typed line ran");
  if (QByteArray(QTest::currentDataTag()).startsWith("message")) {
    QVERIFY2(std::regex_search(marks, std::regex("^go\\.Bat: (line )?3: ", std::regex::multiline)),
             marks.c_str());
  }
}

// The front end ends while its game runs and writes to its standard error (a signal to the
// front end's process group, as a terminal's Ctrl+C or hangup sends it): the game plays on, its
// typed lines run after it, and nothing waits for the front end.
void TestRealLaunch::gamePlaysOnWhenTheFrontEndEnds_data() {
  QTest::addColumn<int>("signal");
  QTest::addColumn<bool>("typedLine");
  for (const int signal : {SIGKILL, SIGTERM, SIGHUP, SIGINT}) {
    QTest::addRow("%s", sigabbrev_np(signal)) << signal << false;
    QTest::addRow("%s, a line typed below", sigabbrev_np(signal)) << signal << true;
  }
}

void TestRealLaunch::gamePlaysOnWhenTheFrontEndEnds() {
  QFETCH(int, signal);
  QFETCH(bool, typedLine);
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const fs::path gate = fixture.path() / "gate";
  const ScopedVariables playing{{"KOBA_STUB_GATE", QByteArray::fromStdString(gate.string())},
                                {"KOBA_STUB_CHATTER", "1"}};
  std::vector<std::string> lines{kCommand};
  if (typedLine) lines.push_back("echo after >> '" + (fixture.stubDir() / "log").string() + "'");
  const fs::path errors = fixture.path() / "front-end-errors";
  Harness frontEnd(errors, lines);
  QVERIFY(frontEnd.started());
  QVERIFY2(WaitFor([&] { return ReadBytes(errors).find("frame 2\n") != std::string::npos; }),
           "the game's error output was not passed on");

  QCOMPARE(::kill(-frontEnd.process(), signal), 0);
  QVERIFY(frontEnd.waitForEnd());
  QVERIFY(WIFSIGNALED(frontEnd.status()));
  QCOMPARE(WTERMSIG(frontEnd.status()), signal);
  WriteBytes(gate, "");

  const std::string played = typedLine ? "started\nended\nafter\n" : "started\nended\n";
  QVERIFY2(WaitFor([&] { return fixture.log() == played; }), fixture.log().c_str());
}

// However the front end was started (signals ignored or blocked, SIGCHLD ignored, without a
// standard error), the emulator starts in a session of its own with every signal's default, none
// blocked, and only its standard descriptors; its failure is still told.
void TestRealLaunch::emulatorStartsCleanHoweverTheFrontEndStarted_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("typedLine");
  for (const char* how : {"plainly", "under nohup", "with SIGCHLD ignored",
                          "with every signal blocked", "without a standard error"}) {
    QTest::addRow("%s", how) << how << false;
    QTest::addRow("%s, a line typed below", how) << how << true;
  }
}

void TestRealLaunch::emulatorStartsCleanHoweverTheFrontEndStarted() {
  QFETCH(QString, how);
  QFETCH(bool, typedLine);
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const fs::path openedLater = fixture.path() / "opened-later";
  const ScopedVariables failing{
      {"KOBA_STUB_EXIT", "3"},
      {"KOBA_STUB_ERROR", "oops"},
      {"KOBA_HARNESS_OPENS", QByteArray::fromStdString(openedLater.string())}};
  HarnessStart start;
  if (how == "under nohup") start.through = {"/usr/bin/nohup"};
  start.childEndsIgnored = how == "with SIGCHLD ignored";
  start.signalsBlocked = how == "with every signal blocked";
  start.withoutStandardError = how == "without a standard error";
  std::vector<std::string> lines{kCommand};
  if (typedLine) lines.push_back("true");
  const fs::path errors = fixture.path() / "front-end-errors";
  Harness frontEnd(errors, lines, start);
  QVERIFY(frontEnd.started());
  QVERIFY2(frontEnd.waitForEnd(), "the front end did not end with its launch");

  const std::map<std::string, std::string> record = ProcessRecord(fixture.stubDir());
  QVERIFY2(!record.empty(), "the stub emulator did not run");
  QVERIFY(record.at("session") != std::to_string(::getsid(0)));
  QCOMPARE(record.at("SigBlk:"), std::string("0000000000000000"));
  QCOMPARE(record.at("SigIgn:"), std::string("0000000000000000"));
  QCOMPARE(record.at("descriptors"), std::string("0 1 2"));
  // The file that the front end opened after its start holds nothing of the launch's.
  QCOMPARE(ReadBytes(openedLater), std::string());
  if (!start.withoutStandardError) {
    QCOMPARE(ReadBytes(errors), std::string("oops\nKo-Ba! ended with exit status 3, after "
                                            "writing:\noops.\n"));
  }
}

// A plain line's emulator is started without the shell; it starts as the shell would start it:
// the same folder, arguments, environment (PWD as the shell sets it, from what the front end was
// given), signals and descriptors as the same command quoted, which only the shell can run.
void TestRealLaunch::plainLineStartsTheEmulatorAsTheShellWould_data() {
  QTest::addColumn<QString>("pwd");
  for (const char* pwd :
       {"unset", "the folder", "another folder", "relative", "a link to the folder"}) {
    QTest::addRow("PWD %s", pwd) << pwd;
  }
}

void TestRealLaunch::plainLineStartsTheEmulatorAsTheShellWould() {
  QFETCH(QString, pwd);
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const QByteArray savedPwd = qgetenv("PWD");
  const auto restorePwd = qScopeGuard([&] {
    if (savedPwd.isNull()) {
      qunsetenv("PWD");
    } else {
      qputenv("PWD", savedPwd);
    }
  });
  const fs::path link = fixture.path() / "link";
  fs::create_directory_symlink(fixture.path(), link);
  if (pwd == "unset") qunsetenv("PWD");
  if (pwd == "the folder") qputenv("PWD", QByteArray::fromStdString(fixture.path().string()));
  if (pwd == "another folder") qputenv("PWD", "/");
  if (pwd == "relative") qputenv("PWD", ".");
  if (pwd == "a link to the folder") qputenv("PWD", QByteArray::fromStdString(link.string()));

  struct Start {
    std::vector<std::string> record;
    std::map<std::string, std::string> process;
    std::string environment;
    std::string errors;
  };
  const auto start = [&](const std::string& line) {
    fs::remove(fixture.stubDir() / "record");
    const fs::path errors = fixture.path() / "front-end-errors";
    const ScopedVariables failing{{"KOBA_STUB_EXIT", "3"}, {"KOBA_STUB_ERROR", "oops"}};
    Harness frontEnd(errors, {line});
    Start seen;
    if (!frontEnd.started() || !frontEnd.waitForEnd()) return seen;
    seen.record = fixture.record();
    seen.process = ProcessRecord(fixture.stubDir());
    seen.process.erase("session");  // each launch has a session of its own
    seen.environment = ReadBytes(fixture.stubDir() / "environment");
    seen.errors = ReadBytes(errors);
    return seen;
  };
  const Start plain = start(kCommand);
  const Start quoted = start("Ko-Ba! -v 2 -s -1 -e 0 -d 0 'game.pce'");
  QVERIFY2(!plain.record.empty() && !quoted.record.empty(), "the stub emulator did not run");
  QCOMPARE(plain.record, Expected(fixture.path(), "game.pce"));
  QCOMPARE(plain.record, quoted.record);
  QCOMPARE(plain.process, quoted.process);
  QCOMPARE(plain.environment, quoted.environment);
  QCOMPARE(plain.errors, quoted.errors);
}

// A program that the emulator leaves running with its standard error still open does not hold
// the report back: it comes when the emulator ends.
void TestRealLaunch::programLeftRunningDelaysNoReport() {
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const fs::path daemonGate = fixture.path() / "daemon-gate";
  const ScopedVariables failing{
      {"KOBA_STUB_EXIT", "3"},
      {"KOBA_STUB_DAEMON", QByteArray::fromStdString(daemonGate.string())}};
  const fs::path errors = fixture.path() / "front-end-errors";
  Harness frontEnd(errors, {kCommand});
  QVERIFY(frontEnd.started());
  const bool ended = frontEnd.waitForEnd();
  WriteBytes(daemonGate, "");
  QVERIFY2(ended, "the front end waited for the program left running");
  QCOMPARE(ReadBytes(errors), std::string("Ko-Ba! ended with exit status 3.\n"));
}

// A Ko-Ba! that is there but cannot run is told with its path; nothing runs.
void TestRealLaunch::emulatorThatCannotRunIsTold_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("why");
  QTest::newRow("not executable") << QByteArray("#!/bin/sh\ntouch RAN\n") << 0644
                                  << " is not executable";
  QTest::newRow("its interpreter missing")
      << QByteArray("#!/no/such/interpreter -x\ntouch RAN\n") << 0755
      << " needs the interpreter /no/such/interpreter, which is missing";
}

void TestRealLaunch::emulatorThatCannotRunIsTold() {
  QFETCH(QByteArray, content);
  QFETCH(int, mode);
  QFETCH(QString, why);
  LaunchFixture fixture(/*stubOnSearchPath=*/false);
  WriteBytes(fixture.path() / "Ko-Ba!", content.toStdString());
  fs::permissions(fixture.path() / "Ko-Ba!", fs::perms(mode));
  StringLines lines{"Ko-Ba!"};
  try {
    RunCommand(lines, kCommand);
    QFAIL("the launch was started");
  } catch (const ELaunchError& error) {
    QCOMPARE(
        std::string(error.what()),
        "Ko-Ba! could not be started: " + (fixture.path() / "Ko-Ba!").string() + why.toStdString());
  }
  QVERIFY(!fs::exists(fixture.path() / "RAN"));
}

// Each search path entry is a folder: an empty one is the current directory, a relative one is
// taken from it (also one that starts with "-"), in the path's order.
// (bash, unlike dash, reads an "exec -d/Ko-Ba!" as a switch: tried with bash in the place of
// /bin/sh too.)
void TestRealLaunch::searchPathEntriesAreFolders_data() {
  QTest::addColumn<QByteArray>("searchPath");
  QTest::addColumn<QString>("stubFolder");
  QTest::addColumn<bool>("bashAsSh");
  for (const bool bash : {false, true}) {
    const char* shell = bash ? ", bash as sh" : "";
    QTest::addRow("empty entry first%s", shell)
        << QByteArray(":other:/usr/bin:/bin") << "." << bash;
    QTest::addRow("relative entry%s", shell)
        << QByteArray("sub:other:/usr/bin:/bin") << "sub" << bash;
    QTest::addRow("relative entry starting with -%s", shell)
        << QByteArray("-d:other:/usr/bin:/bin") << "-d" << bash;
  }
}

void TestRealLaunch::searchPathEntriesAreFolders() {
  QFETCH(QByteArray, searchPath);
  QFETCH(QString, stubFolder);
  QFETCH(bool, bashAsSh);
  if (bashAsSh && (!g_canMount || !fs::exists("/bin/bash"))) {
    QSKIP("this machine does not let the test put bash in the place of /bin/sh");
  }
  if (bashAsSh) QCOMPARE(::mount("/bin/bash", "/bin/sh", nullptr, MS_BIND, nullptr), 0);
  const auto unbound = qScopeGuard([&] {
    if (bashAsSh) ::umount2("/bin/sh", MNT_DETACH);
  });
  LaunchFixture fixture(/*stubOnSearchPath=*/false);
  InstallStubEmulator(fixture.path() / stubFolder.toStdString());
  // A copy later on the path, that leaves a mark if it runs.
  fs::create_directory(fixture.path() / "other");
  WriteBytes(fixture.path() / "other" / "Ko-Ba!", "#!/bin/sh\ntouch OTHER-COPY-RAN\n");
  fs::permissions(fixture.path() / "other" / "Ko-Ba!", fs::perms(0755));
  qputenv("PATH", searchPath);
  StringLines lines{"Ko-Ba!"};
  RunCommand(lines, kCommand);
  QVERIFY2(fixture.waitUntilEnded(), "the emulator did not run");
  QCOMPARE(fixture.record(), Expected(fixture.path(), "game.pce"));
  QVERIFY(LaunchesEnd());
  QVERIFY(!fs::exists(fixture.path() / "OTHER-COPY-RAN"));
}

// A game folder that takes no new file: the batch file never goes into a private folder that
// others may enter, or that is another user's; the launch runs from a folder of the user's own
// or is refused.
void TestRealLaunch::privateFolderOthersMayUseIsNeverWritten_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("open to others") << "open to others";
  QTest::newRow("another user's") << "another user's";
}

void TestRealLaunch::privateFolderOthersMayUseIsNeverWritten() {
  QFETCH(QString, kind);
  const bool root = ::geteuid() == 0;
  if (root && !g_canMount) QSKIP("root writes any folder, and no read-only medium can be made");
  if (kind == "another user's" && !root) QSKIP("only root can give a folder to another user");
  LaunchFixture fixture(/*stubOnSearchPath=*/true);
  const fs::path runtime = fixture.path() / "runtime";
  fs::create_directories(runtime / "kobalnch");
  fs::permissions(runtime, fs::perms::owner_all);
  if (kind == "open to others") fs::permissions(runtime / "kobalnch", fs::perms(0755));
  if (kind == "another user's") {
    fs::permissions(runtime / "kobalnch", fs::perms(0777));
    QCOMPARE(::chown((runtime / "kobalnch").c_str(), 65534, 65534), 0);
  }
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
  qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((fixture.path() / "cache").string()));
  const fs::path games = fixture.path() / "games";
  fs::create_directory(games);
  if (root) {
    QCOMPARE(::mount(games.c_str(), games.c_str(), nullptr, MS_BIND, nullptr), 0);
    QCOMPARE(::mount(nullptr, games.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
             0);
  } else {
    fs::permissions(games, fs::perms(0555));
  }
  fs::current_path(games);
  StringLines lines{"Ko-Ba!"};
  bool started = true;
  try {
    RunCommand(lines, kCommand);
  } catch (const EFCreateError&) {
    started = false;
  }
  fs::current_path(fixture.path());
  qputenv("XDG_RUNTIME_DIR", savedRuntime);
  qputenv("XDG_CACHE_HOME", savedCache);
  if (started) QVERIFY2(fixture.waitUntilEnded(), "the launch was neither refused nor run");
  QVERIFY(LaunchesEnd());
  if (root) {
    ::umount2(games.c_str(), MNT_DETACH);
  } else {
    fs::permissions(games, fs::perms::owner_all);
  }
  QVERIFY(!fs::exists(runtime / "kobalnch" / "go.Bat"));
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
