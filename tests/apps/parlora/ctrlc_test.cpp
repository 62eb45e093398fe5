// Ctrl-C (and a hang-up or a termination) in parlora's long runs, sent to the process as a
// person's terminal sends it: the first cancels the merge, the export or the import at its
// next step, which says so and ends with the signal's status (128 + it), leaving no part
// of an export behind and the log whole; a second hurries that but does not cut it short.
// Either way the dictionary opens afterwards.
//
// The run must be under way, and stay so, when the signal comes: its standard error is a
// pipe with little room, in which the first progress line fits but the next one waits
// until the test reads. The signal is sent once the first line is in and the run waits to
// write the next.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/apps/parlora/parlorarun.h"
#include "tests/support/held_lock.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;

constexpr int kRoom = 80;  // room left in the pipe: one progress line, not two

struct Outcome {
  int status = -1;  // exit status, -1 when the process did not exit by itself
  std::string out;
  std::string err;  // standard error after the test's filling
};

class GatedRun {
 public:
  // room: what the pipe takes before a write waits (0: the first write waits).
  GatedRun(const ParloraRunner& runner, const std::vector<std::string>& args, int room = kRoom) {
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0) return;
    read_ = fds[0];
    const int capacity = ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
    if (capacity <= room) return;
    filling_ = capacity - room;
    const std::string fill(static_cast<std::size_t>(filling_), '.');
    if (::write(fds[1], fill.data(), fill.size()) != filling_) return;

    std::vector<std::string> all = {PARLORA_PROGRAM, "--user-dict", runner.Path("user.lxd")};
    all.insert(all.end(), args.begin(), args.end());
    const std::string folder = runner.Path();
    const std::string config = runner.Path("config");
    outPath_ = runner.Path("stdout.txt");
    pid_ = ::fork();
    if (pid_ == 0) {
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(fds[1], 2);
      ::close(fds[0]);
      ::close(fds[1]);
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
  }
  ~GatedRun() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (read_ >= 0) ::close(read_);
  }
  GatedRun(const GatedRun&) = delete;
  GatedRun& operator=(const GatedRun&) = delete;

  // Waits until the first progress line is in the pipe and the run waits in the write of
  // its next one: a signal sent before then could reach it before its first step. False
  // when that did not come within a minute.
  bool AwaitFirstLine() {
    if (pid_ <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      int queued = 0;
      if (::ioctl(read_, FIONREAD, &queued) != 0) return false;
      if (queued > filling_ && WritingStandardError()) return true;
      if (::waitpid(pid_, nullptr, WNOHANG) != 0) return false;  // ended before its bar
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Waits until the run sits in a write to its standard error that finds no room (made with
  // room 0: its first). False when that did not come within a minute.
  bool AwaitWaitingWrite() {
    if (pid_ <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      if (WritingStandardError()) return true;
      if (::waitpid(pid_, nullptr, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Waits until the run waits for a file's lock. False when that did not come within a
  // minute.
  bool AwaitLockWait() {
    if (pid_ <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      if (testsupport::WaitingForLock(pid_)) return true;
      if (::waitpid(pid_, nullptr, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Sends Ctrl-C (or another signal) and waits until the process has taken it (it is
  // pending no longer), so that a second is not merged into the first.
  bool Interrupt(int signal = SIGINT) {
    if (::kill(pid_, signal) != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      if (!Pending(signal)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Waits until the process has ended (not yet reaped); one still running after a minute is
  // killed, and false.
  bool AwaitEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
      std::string line;
      std::getline(stat, line);
      const std::size_t close = line.rfind(')');
      if (close == std::string::npos || line.substr(close + 2, 1) == "Z") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Kill();
    return false;
  }

  // Ends the process at once, as a kill does.
  void Kill() { ::kill(pid_, SIGKILL); }

  // Reads standard error to its end and waits for the process.
  Outcome Finish() {
    std::string err;
    char buffer[4096];
    for (ssize_t n; (n = ::read(read_, buffer, sizeof buffer)) > 0;)
      err.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    Outcome outcome;
    if (::waitpid(pid_, &status, 0) == pid_) {
      reaped_ = true;
      if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    }
    outcome.err = err.substr(std::min(err.size(), static_cast<std::size_t>(filling_)));
    outcome.out = ReadFile(outPath_);
    return outcome;
  }

 private:
  // Whether the process sits in a write to its standard error (/proc/PID/syscall: the
  // call's number, then its arguments).
  bool WritingStandardError() const {
    std::ifstream call("/proc/" + std::to_string(pid_) + "/syscall");
    std::string number;
    std::string handle;
    call >> number >> handle;
    return (number == std::to_string(SYS_write) || number == std::to_string(SYS_writev)) &&
           handle == "0x2";
  }

  // Whether the signal waits for the process (the pending sets of /proc/PID/status); an
  // ended process takes none.
  bool Pending(int signal) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos) return false;
      if (line.rfind("ShdPnd:", 0) != 0 && line.rfind("SigPnd:", 0) != 0) continue;
      const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
      if (mask & (1ULL << (signal - 1))) return true;
    }
    return false;
  }

  pid_t pid_ = -1;
  int read_ = -1;
  int filling_ = 0;
  bool reaped_ = false;
  std::string outPath_;
};

std::string DemoCopy(const ParloraRunner& parlora) {
  const std::string path = parlora.Path("source.lxd");
  std::filesystem::copy_file(PARLORA_DEMO_DICTIONARY, path);
  return path;
}

// Whether your dictionary holds the word, as `parlora look` shows it: the dictionary opens.
bool InYourDictionary(const ParloraRunner& parlora, const char* word) {
  const auto look = parlora.Run({"look", word});
  EXPECT_EQ(look.status, 0) << look.err;
  return look.out.find("user.lxd") != std::string::npos;
}

// The count in "Your dictionary holds N entries"; -1 without one.
int HeldEntries(const std::string& out) {
  const std::string lead = "Your dictionary holds ";
  const std::size_t at = out.find(lead);
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + lead.size());
}

TEST(ParloraCtrlC, CancelsTheMergeAtItsNextHeadword) {
  ParloraRunner parlora;
  const std::string source = DemoCopy(parlora);
  GatedRun run(parlora, {"merge", source, "--mode", "take-source", "--run"});
  ASSERT_TRUE(run.AwaitFirstLine());
  ASSERT_TRUE(run.Interrupt());
  const Outcome outcome = run.Finish();
  EXPECT_EQ(outcome.status, 128 + SIGINT) << outcome.err;
  EXPECT_NE(outcome.err.find("the merge was cancelled"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out.find("Das Zusammenführen ist beendet."), std::string::npos) << outcome.out;
  // The headwords before the cancel are in your dictionary; the rest are not.
  const int held = HeldEntries(outcome.out);
  EXPECT_GT(held, 0) << outcome.out;
  EXPECT_LT(held, 343) << outcome.out;
  EXPECT_TRUE(InYourDictionary(parlora, "Abend"));
  EXPECT_FALSE(InYourDictionary(parlora, "zwei"));
}

TEST(ParloraCtrlC, ASecondEndsTheMergeAndTheDictionaryStillOpens) {
  ParloraRunner parlora;
  const std::string source = DemoCopy(parlora);
  GatedRun run(parlora, {"merge", source, "--mode", "take-source", "--run"});
  ASSERT_TRUE(run.AwaitFirstLine());
  ASSERT_TRUE(run.Interrupt());
  ASSERT_TRUE(run.Interrupt());
  const Outcome outcome = run.Finish();
  EXPECT_EQ(outcome.status, 128 + SIGINT);
  // The second only hurried the tidy-up: the merge still said how it ended.
  EXPECT_NE(outcome.err.find("the merge was cancelled"), std::string::npos) << outcome.err;
  EXPECT_GT(HeldEntries(outcome.out), 0) << outcome.out;
  // The headword being merged went back to how it was; your dictionary opens.
  InYourDictionary(parlora, "Abend");
  // And the merge runs to its end when asked again.
  const auto again = parlora.Run({"merge", source, "--mode", "take-source", "--run"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("Your dictionary holds 343 entries"), std::string::npos) << again.out;
}

// The exports of the whole dictionary write beside the target and replace it only when
// whole: a cancelled one leaves the old file as it was and no scratch file behind.
TEST(ParloraCtrlC, CancelsEachExportOfYourDictionary) {
  const char* const cases[][2] = {
      {"--xml", "all.xml"}, {"--dic", "all.dic"}, {"--wordlist", "words.txt"}};
  ParloraRunner parlora;
  const auto merged = parlora.Run({"merge", DemoCopy(parlora), "--mode", "take-source", "--run"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  // A hang-up or a termination cancels it as Ctrl-C does.
  for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
    for (const auto& [option, file] : cases) {
      SCOPED_TRACE(option);
      SCOPED_TRACE(signal);
      const std::string path = parlora.Path(file);
      std::ofstream(path) << "old\n";
      GatedRun run(parlora, {"export", option, path});
      ASSERT_TRUE(run.AwaitFirstLine());
      ASSERT_TRUE(run.Interrupt(signal));
      const Outcome outcome = run.Finish();
      EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
      EXPECT_NE(outcome.err.find("the export was cancelled"), std::string::npos) << outcome.err;
      EXPECT_EQ(outcome.out.find("Exported"), std::string::npos) << outcome.out;
      EXPECT_EQ(ReadFile(path), "old\n");
      EXPECT_EQ(parloratest::PartFiles(parlora.Path()), std::set<std::string>{});
      EXPECT_TRUE(InYourDictionary(parlora, "zwei"));
    }
  }
}

// The import, which had the handler first: the lines before the cancel stay imported.
TEST(ParloraCtrlC, CancelsTheImportAfterTheLinesDone) {
  ParloraRunner parlora;
  std::ofstream list(parlora.Path("list.txt"));
  for (int i = 1; i <= 200; ++i) list << "Wort" << i << ";word" << i << "\n";
  list.close();
  GatedRun run(parlora, {"import", parlora.Path("list.txt"), "--dict", parlora.Path("new.de"),
                         "--separator", ";", "--run"});
  ASSERT_TRUE(run.AwaitFirstLine());
  ASSERT_TRUE(run.Interrupt());
  const Outcome outcome = run.Finish();
  EXPECT_NE(outcome.out.find("Der Import der Wortliste wurde abgebrochen."), std::string::npos)
      << outcome.out;
  EXPECT_EQ(outcome.out.find("200 Eintr"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.status, 128 + SIGINT);
}

// A stop that comes before the import's first line (its progress bar's first line waits for
// room): nothing was imported, and the run says it was stopped, not that the list gave none.
TEST(ParloraCtrlC, AStopBeforeTheImportsFirstLineIsSaidAsSuch) {
  ParloraRunner parlora;
  std::ofstream list(parlora.Path("list.txt"));
  for (int i = 1; i <= 20; ++i) list << "Wort" << i << ";word" << i << "\n";
  list.close();
  GatedRun run(parlora,
               {"import", parlora.Path("list.txt"), "--dict", parlora.Path("new.de"), "--separator",
                ";", "--run"},
               0);
  ASSERT_TRUE(run.AwaitWaitingWrite());
  ASSERT_TRUE(run.Interrupt(SIGTERM));
  const Outcome outcome = run.Finish();
  EXPECT_EQ(outcome.status, 128 + SIGTERM) << outcome.err;
  EXPECT_EQ(outcome.err.find("no line was read"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("the import was stopped before its first line"), std::string::npos)
      << outcome.err << outcome.out;
}

// A hang-up or a termination stops the import as Ctrl-C does: the line in hand is finished
// or undone, the log is closed whole, the summary says so, and the exit status names the
// signal. A second signal while the first is handled hurries that, but it still happens.
TEST(ParloraCtrlC, EveryStopSignalCancelsTheImportAndKeepsItsLogWhole) {
  const struct {
    std::vector<int> signals;
    int status;
  } cases[] = {{{SIGINT}, 130},          {{SIGHUP}, 129},         {{SIGTERM}, 143},
               {{SIGTERM, SIGINT}, 143}, {{SIGHUP, SIGHUP}, 129}, {{SIGINT, SIGTERM}, 130}};
  ParloraRunner parlora;
  std::ofstream list(parlora.Path("list.txt"));
  for (int i = 1; i <= 400; ++i) list << "Wort" << i << ";word" << i << "\n";
  list.close();
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    SCOPED_TRACE(c.signals.size());
    const std::string dictionary = parlora.Path("new" + std::to_string(round) + ".de");
    const std::string log = parlora.Path("new" + std::to_string(round++) + ".log");
    GatedRun run(parlora, {"import", parlora.Path("list.txt"), "--dict", dictionary, "--protocol",
                           log, "--separator", ";", "--run"});
    ASSERT_TRUE(run.AwaitFirstLine());
    for (const int signal : c.signals) ASSERT_TRUE(run.Interrupt(signal));
    const Outcome outcome = run.Finish();
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.out.find("Der Import der Wortliste wurde abgebrochen."), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.err.find("stopped by a signal"), std::string::npos) << outcome.err;
    const std::string written = ReadFile(log);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), '\n')
        << written.substr(written.size() > 200 ? written.size() - 200 : 0);
    EXPECT_EQ(written.find("Wort400;"), std::string::npos);  // it did stop
    const auto look = parlora.Run({"--user-dict", dictionary, "look", "Wort1"});
    EXPECT_EQ(look.status, 0) << look.err;
    EXPECT_NE(look.out.find("word1"), std::string::npos) << look.out;
  }
}

// An append waiting for a lock another process holds on the file (a reader's, one's own
// stopped run's) ends at Ctrl-C or a termination: nothing is appended, nothing is said to be,
// and the status names the signal.
TEST(ParloraCtrlC, AnAppendWaitingForAnothersLockStopsWithNothingAppended) {
  const ParloraRunner parlora;
  for (const auto holder :
       {testsupport::LockHolder::Reader, testsupport::LockHolder::OwnStoppedProcess}) {
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(testsupport::NameOf(holder)) + ", signal " + std::to_string(signal));
      const std::string file = parlora.Path("entries.xml");
      { std::ofstream(file, std::ios::binary) << "first\n"; }
      const testsupport::HeldLock lock(file, holder);
      ASSERT_TRUE(lock.Held());
      GatedRun run(parlora, {"xml", "Haus", "--out", file}, 4000);
      ASSERT_TRUE(run.AwaitLockWait()) << "the append never waited for the lock";
      ASSERT_TRUE(run.Interrupt(signal));
      EXPECT_TRUE(run.AwaitEnd()) << "the stop did not end the wait";
      const Outcome outcome = run.Finish();
      EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
      EXPECT_EQ(outcome.out.find("Appended"), std::string::npos) << outcome.out;
      EXPECT_NE(outcome.err.find("stopped by a signal"), std::string::npos) << outcome.err;
      EXPECT_EQ(ReadFile(file), "first\n");
      EXPECT_TRUE(parloratest::PartFiles(parlora.Path()).empty());
    }
  }
}

// The options file's writer waits for its lock as an append does: a stop ends the wait,
// and the file stays as it was.
TEST(ParloraCtrlC, AnOptionsWriteWaitingForAnothersLockStopsWithNothingWritten) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"options"}).status, 0);
  const std::string file = parlora.Path("parlora.ini");
  const std::string before = ReadFile(file);
  ASSERT_FALSE(before.empty());
  for (const auto holder :
       {testsupport::LockHolder::Reader, testsupport::LockHolder::OwnStoppedProcess}) {
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(testsupport::NameOf(holder)) + ", signal " + std::to_string(signal));
      const testsupport::HeldLock lock(file, holder);
      ASSERT_TRUE(lock.Held());
      GatedRun run(parlora, {"options", "--ui", "en"}, 4000);
      ASSERT_TRUE(run.AwaitLockWait()) << "the write never waited for the lock";
      ASSERT_TRUE(run.Interrupt(signal));
      EXPECT_TRUE(run.AwaitEnd()) << "the stop did not end the wait";
      const Outcome outcome = run.Finish();
      EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
      EXPECT_NE(outcome.err.find("stopped by a signal"), std::string::npos) << outcome.err;
      EXPECT_EQ(ReadFile(file), before);
    }
  }
}

// An export killed outright leaves its scratch file; the next run that writes there removes
// it, and so does any run beside your dictionary.
TEST(ParloraCtrlC, TheScratchOfAKilledExportGoesWithTheNextRun) {
  ParloraRunner parlora;
  const auto merged = parlora.Run({"merge", DemoCopy(parlora), "--mode", "take-source", "--run"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  std::filesystem::create_directory(parlora.Path("out"));
  const struct {
    std::string target;
    std::vector<std::string> next;
  } cases[] = {{parlora.Path("out/all.xml"), {"export", "--xml", parlora.Path("out/all.xml")}},
               {parlora.Path("all.xml"), {"list"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string folder = std::filesystem::path(c.target).parent_path().string();
    {
      GatedRun run(parlora, {"export", "--xml", c.target});
      ASSERT_TRUE(run.AwaitFirstLine());
      run.Kill();
      run.Finish();
    }
    EXPECT_NE(parloratest::PartFiles(folder), std::set<std::string>{});
    const auto next = parlora.Run(c.next);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(parloratest::PartFiles(folder), std::set<std::string>{});
  }
}

// parlora told to stop in its first moments, while it makes your dictionary or the one an
// import names: what it makes is finished or removed, it says it was stopped, the exit
// status names the signal (128 + it), and no scratch file is left.

// parlora started in the runner's folder with a standard input that stays open and never
// brings a line, its output in files there.
class EarlyRun {
 public:
  EarlyRun(const ParloraRunner& runner, const std::vector<std::string>& args)
      : err_(runner.Path("early-err.txt")) {
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0) return;
    input_ = fds[1];
    std::vector<std::string> all = {PARLORA_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    const std::string folder = runner.Path();
    const std::string config = runner.Path("config");
    const std::string out = runner.Path("early-out.txt");
    pid_ = ::fork();
    if (pid_ == 0) {
      const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int errFd = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (outFd < 0 || errFd < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
      ::dup2(fds[0], 0);
      ::dup2(outFd, 1);
      ::dup2(errFd, 2);
      ::close(fds[0]);
      ::close(fds[1]);
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[0]);
  }
  ~EarlyRun() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0) ::close(input_);
  }
  EarlyRun(const EarlyRun&) = delete;
  EarlyRun& operator=(const EarlyRun&) = delete;

  // Waits until there holds (polling the folder); false when the process ended first or
  // a minute went by.
  bool AwaitWhile(const std::function<bool()>& there) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      if (there()) return true;
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        reaped_ = true;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  // Sends the signal and answers the exit status; -1 when the process did not exit by
  // itself (a signal ended it) or did not end within a minute.
  int StopWith(int signal) {
    ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!reaped_ && std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return reaped_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

  std::string Err() const { return ReadFile(err_); }

 private:
  std::string err_;
  pid_t pid_ = -1;
  int input_ = -1;
  int status_ = 0;
  bool reaped_ = false;
};

// Whether a file of the folder starts with Prefix.
bool AnyStartingWith(const std::string& folder, const std::string& prefix) {
  for (const auto& file : std::filesystem::directory_iterator(folder))
    if (file.path().filename().string().rfind(prefix, 0) == 0) return true;
  return false;
}

// Scratch and half-written files: parlora's, and the dictionary engine's journals.
std::set<std::string> LeftOver(const std::string& folder) {
  std::set<std::string> names = parloratest::PartFiles(folder);
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    const std::string name = file.path().filename().string();
    if (name.find("-journal") != std::string::npos || name.find("-wal") != std::string::npos)
      names.insert(name);
  }
  return names;
}

TEST(ParloraEarlyStop, AStopWhileADictionaryIsMadeEndsSayingSoAndLeavesNoScratch) {
  struct Case {
    const char* name;
    int signal;
    bool import;  // --dict of an import being made, else your dictionary
  };
  const Case cases[] = {
      {"your dictionary, SIGTERM", SIGTERM, false},
      {"your dictionary, SIGINT", SIGINT, false},
      {"your dictionary, SIGHUP", SIGHUP, false},
      {"--dict, SIGTERM", SIGTERM, true},
      {"--dict, SIGINT", SIGINT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParloraRunner parlora;
    const std::string user = parlora.Path("user.lxd");
    std::vector<std::string> args = {"--user-dict", user, "shell"};
    std::string made = "user.lxd";
    if (c.import) {
      // Your dictionary first, so that the import's is the one being made.
      const auto first = parlora.Run({"shell"}, "quit\n");
      ASSERT_EQ(first.status, 0) << first.err;
      std::ofstream list(parlora.Path("list.txt"));
      for (int i = 1; i <= 3000; ++i) list << "Wort" << i << ";word" << i << "\n";
      list.close();
      args = {
          "--user-dict", user, "import", parlora.Path("list.txt"), "--dict", parlora.Path("new.de"),
          "--separator", ";",  "--run"};
      made = "new.de";
    }
    EarlyRun run(parlora, args);
    ASSERT_TRUE(run.AwaitWhile([&] { return AnyStartingWith(parlora.Path(), made); })) << run.Err();
    EXPECT_EQ(run.StopWith(c.signal), 128 + c.signal) << run.Err();
    EXPECT_NE(run.Err().find("stopped by a signal (" + std::to_string(c.signal) + ")"),
              std::string::npos)
        << run.Err();
    EXPECT_EQ(LeftOver(parlora.Path()), std::set<std::string>{});
    // Your dictionary opens afterwards.
    const auto look = parlora.Run({"look", "Abend"});
    EXPECT_EQ(look.status, 0) << look.err;
  }
}

}  // namespace
