// lodestar started as a process: the demo the build packs, and a course whose program file
// passes its checks but will not run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/launch/course_pack.h"
#include "framework/launch/program_file.h"
#include "platform/win/processtree.h"
#include "tests/platform/wininet/local_server.h"
#include "tests/support/process_churn.h"
#include "tests/support/temp_folder.h"

namespace {

struct RunResult {
  int status = -1;
  std::string out;  // standard output and error
};

class Lodestar : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(tmp_.Native("temp"));
    std::filesystem::permissions(tmp_.Native("temp"), std::filesystem::perms::owner_all);
  }

  // Runs lodestar with the test's temporary folder; arguments must not hold quotes.
  // A wrapper command given runs lodestar (as "$0").
  RunResult Start(const std::vector<std::string>& args, const std::string& wrapper = "") const {
    std::string command = "TMPDIR='" + tmp_.Native("temp") + "' XDG_CACHE_HOME='" +
                          tmp_.Native("cache") + "' " + wrapper + " '" LODESTAR_PROGRAM "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " 2>&1";
    RunResult run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  // Starts lodestar as Start does, its output into the file Output; its process id. With
  // openFiles, lodestar starts with that soft limit of open files and the hard one given
  // (0: as it is).
  pid_t Spawn(const std::vector<std::string>& args, const std::string& output, rlim_t openFiles = 0,
              rlim_t hardOpenFiles = 0) const {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (openFiles != 0) {
      rlimit limit{};
      ::getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = openFiles;
      if (hardOpenFiles != 0) limit.rlim_max = hardOpenFiles;
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(125);
    }
    ::setenv("TMPDIR", tmp_.Native("temp").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", tmp_.Native("cache").c_str(), 1);
    if (std::freopen(output.c_str(), "w", stdout) == nullptr || ::dup2(1, 2) < 0) ::_exit(126);
    std::vector<char*> argv = {const_cast<char*>(LODESTAR_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(LODESTAR_PROGRAM, argv.data());
    ::_exit(127);
  }

  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(tmp_.Native(name), std::ios::binary) << bytes;
    return tmp_.Native(name);
  }

  testsupport::TempFolder tmp_{"lodestar"};
};

bool Mentions(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(Lodestar, TheDemoIsLaunchedTalkedToAndClosed) {
  const RunResult run = Start({});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(Mentions(run.out, "> started the course program")) << run.out;
  EXPECT_TRUE(Mentions(run.out, "The demo course was unpacked, checked, started, talked to"))
      << run.out;
}

// The course program shows the arguments it received: "é" and "€" come back as they were
// given (its arguments are UTF-8, its texts to the launcher Windows-1252). Nobody asks it to
// close: it ends on its own when no request comes, however busy the machine.
TEST_F(Lodestar, TheDemoCourseShowsItsArgumentsAsGiven) {
  const RunResult run =
      Start({"--bag=" LODESTAR_DEMO, "--exe=COURSE.ZIP", "--target=" + tmp_.Native("target"),
             "--param1=caf\xc3\xa9", "--lms-user=\xe2\x82\xac uro"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(Mentions(run.out, "[caf\xc3\xa9] [/LmsUserName=\xe2\x82\xac uro]")) << run.out;
}

// The file carries its checksum and archive, so it passes the checks; its program part is
// no program the system can run. Nothing was started: the launch failed.
TEST_F(Lodestar, AProgramThatCannotBeStartedIsAFailedLaunch) {
  const std::string native =
      "\x7f"
      "not a program of any kind";
  const std::string archive = "HVBL";  // a location word of 0 past the program part
  const std::vector<uint8_t> program =
      BuildProgramFile({reinterpret_cast<const uint8_t*>(native.data()), native.size()},
                       {reinterpret_cast<const uint8_t*>(archive.data()), archive.size()});
  const std::string zip = Write(
      "COURSE.ZIP",
      BuildZipArchive({{"COURSE.exe", std::string(program.begin(), program.end()), 1700000000}}));
  const RunResult run = Start({"--exe=" + zip, "--target=" + tmp_.Native("target")});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_TRUE(Mentions(run.out, "CreateProcess failed")) << run.out;
  EXPECT_FALSE(Mentions(run.out, "> started the course program")) << run.out;
}

// Without a course, settings of a course would be ignored by the demo: they are refused.
TEST_F(Lodestar, CourseSettingsWithoutACourseAreRefused) {
  for (const std::string arg : {"--exe=", "--param1=x", "--lms-user=Anna", "--log", "--timeout=5",
                                "--dont-wait", "--local=DATA.ZIP"}) {
    const RunResult run = Start({arg});
    EXPECT_EQ(run.status, 2) << arg << "\n" << run.out;
    EXPECT_TRUE(Mentions(run.out, "--exe")) << run.out;
    EXPECT_FALSE(Mentions(run.out, "lodestar demo")) << run.out;
  }
}

TEST_F(Lodestar, ATimeoutIsAWholeNumberOfSeconds) {
  for (const std::string value : {"1h", "2.5", " 3", "+4", ""}) {
    const RunResult run = Start({"--exe=" + tmp_.Native("MISSING.ZIP"), "--timeout=" + value});
    EXPECT_EQ(run.status, 2) << value << "\n" << run.out;
    EXPECT_TRUE(Mentions(run.out, "--timeout needs a number of seconds")) << run.out;
  }
}

// A web server's error page is shown, but the escape sequences in it (a new window title,
// a cleared screen) and a carriage return that would overwrite the line are not obeyed.
TEST_F(Lodestar, AServersPageCannotSteerTheTerminal) {
  LocalServer web;
  web.server().Get("/x.bag", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content(
        "<p>gone \x1b]0;OWNED\x07\x1b[2J\rall \x9d"
        "fine</p>",
        "text/html");
  });
  ASSERT_TRUE(web.Start());
  const RunResult run = Start({"--bag=" + web.Url("/x.bag"), "--exe=COURSE.ZIP"});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_TRUE(Mentions(run.out, "gone ?]0;OWNED??[2J?all ?fine")) << run.out;
  EXPECT_EQ(run.out.find_first_of("\x1b\x07"), std::string::npos) << run.out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program file that passes the checks but is not the course's.
std::string ForeignProgramFile() {
  const std::string native =
      "\x7f"
      "another program";
  const std::string archive = "HVBL";
  const std::vector<uint8_t> program =
      BuildProgramFile({reinterpret_cast<const uint8_t*>(native.data()), native.size()},
                       {reinterpret_cast<const uint8_t*>(archive.data()), archive.size()});
  return std::string(program.begin(), program.end());
}

// A data archive fetched over plain HTTP holds a program file of the course's name: it is
// refused (naming the archive), the course's own program stays unchanged, and nothing of
// that archive is unpacked; the data the course asked for did not come, so it does not
// start and lodestar says so by its exit status.
TEST_F(Lodestar, ADataArchiveCannotReplaceTheCourseProgram) {
  const std::string foreign = ForeignProgramFile();
  const std::string zip =
      BuildZipArchive({{"notes.txt", "notes", 1700000000}, {"COURSE.exe", foreign, 4000000000}});
  LocalServer web;
  web.server().Get("/data.zip", [&zip](const httplib::Request&, httplib::Response& res) {
    res.set_content(zip, "application/zip");
  });
  ASSERT_TRUE(web.Start());
  const std::string target = tmp_.Native("target");
  const RunResult run = Start({"--bag=" LODESTAR_DEMO, "--exe=COURSE.ZIP", "--target=" + target,
                               "--local=" + web.Url("/data.zip")});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_TRUE(Mentions(run.out,
                       "Refused archive item COURSE.exe (the course program's file, in "
                       "the archive " +
                           web.Url("/data.zip") + ")"))
      << run.out;
  EXPECT_TRUE(Mentions(run.out, "Cannot update local baggage!")) << run.out;
  EXPECT_FALSE(Mentions(run.out, "> started the course program")) << run.out;
  EXPECT_NE(ReadFile(target + "/COURSE.exe"), foreign);
  EXPECT_FALSE(std::filesystem::exists(target + "/notes.txt"));
}

// The archive set reads a remote archive through handles that must be closed before the
// program's last objects go: a launch from it ends with the launch's own exit status. The
// courses end on their own, as above.
TEST_F(Lodestar, ALaunchFromARemoteArchiveExitsWithItsStatus) {
  const std::string bag = ReadFile(LODESTAR_DEMO);
  LocalServer web;
  web.server().Get("/demo.bag", [&bag](const httplib::Request&, httplib::Response& res) {
    res.set_content(bag, "application/octet-stream");
  });
  ASSERT_TRUE(web.Start());
  // The demo's course program, unpacked by a first launch, as a local course archive.
  ASSERT_EQ(Start({"--bag=" LODESTAR_DEMO, "--exe=COURSE.ZIP", "--target=" + tmp_.Native("first")})
                .status,
            0);
  const std::string local = Write(
      "COURSE.ZIP",
      BuildZipArchive({{"COURSE.exe", ReadFile(tmp_.Native("first/COURSE.exe")), 1700000000}}));
  struct Case {
    std::string exe;
    int status;  // the local course starts; the remote one is refused (plain HTTP)
  };
  for (const Case& c : {Case{local, 0}, Case{"COURSE.ZIP", 1}}) {
    const RunResult run = Start({"--bag=" + web.Url("/demo.bag"), "--exe=" + c.exe,
                                 "--target=" + tmp_.Native("target" + std::to_string(c.status))});
    EXPECT_EQ(run.status, c.status) << c.exe << "\n" << run.out;
  }
}

// Waits (up to 300 s) until done() holds.
// A bound only against a hang: under the sanitizers on a busy machine a launch takes
// minutes.
bool WaitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The process as it was when judged: gone when no process has the id now, when the one
// that has it started at another time, or when it has ended and waits to be reaped.
std::optional<win::ProcessEntry> Judge(pid_t pid) { return win::ReadProcess(pid); }

bool Gone(const std::optional<win::ProcessEntry>& process) {
  if (!process) return true;
  const auto now = win::ReadProcess(process->pid);
  return !now || now->startTicks != process->startTicks || now->state == 'Z';
}

// The children of a process, as the kernel lists them.
std::vector<win::ProcessEntry> ChildrenOf(pid_t parent) {
  std::vector<win::ProcessEntry> children;
  for (const win::ProcessEntry& e : win::ListProcesses())
    if (e.parent == parent) children.push_back(e);
  return children;
}

// The course program of the launch tests as a course archive: with "/Silent /Spawn" it
// starts a process that holds its standard error, and never closes when asked.
class LodestarSpawningCourse : public Lodestar {
 protected:
  void SetUp() override {
    Lodestar::SetUp();
    const std::string native = ReadFile(WF_TEST_COURSE);
    const std::string archive = "HVBL";
    const std::vector<uint8_t> program =
        BuildProgramFile({reinterpret_cast<const uint8_t*>(native.data()), native.size()},
                         {reinterpret_cast<const uint8_t*>(archive.data()), archive.size()});
    zip_ = Write(
        "COURSE.ZIP",
        BuildZipArchive({{"COURSE.exe", std::string(program.begin(), program.end()), 1700000000}}));
  }
  // Whether the course and what it started are gone; what is left is ended here (only the
  // very processes judged: an id may have passed on to another).
  bool AllGone() {
    if (WaitUntil([&] { return Gone(course_) && Gone(child_) && GroupGone(); })) return true;
    for (const auto& process : {course_, child_})
      if (process && !Gone(process)) win::SignalProcess(*process, SIGKILL);
    return false;
  }
  // No process of the course's group that started with it or later is left.
  bool GroupGone() const {
    if (!course_) return true;
    for (const win::ProcessEntry& e : win::ListProcesses())
      if (e.group == course_->pid && e.startTicks >= course_->startTicks && e.state != 'Z')
        return false;
    return true;
  }

  std::vector<std::string> CourseArgs() const {
    return {"--exe=" + zip_, "--target=" + tmp_.Native("target"), "--param1=/Silent",
            "--param2=/Spawn", "--param3=/PidFile=" + tmp_.Native("pids")};
  }
  // Starts lodestar on the course and waits until the course has written its ids and the
  // id of the process it started; lodestar's id, -1 when that did not come. A course slower
  // to start than lodestar's time limit is ended before it writes them: such a run shows
  // nothing and is made again (a few times) with twice the time limit.
  pid_t StartCourse(std::vector<std::string> args, const std::string& output) {
    const std::string pids = tmp_.Native("pids");
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (attempt > 0) {
        for (std::string& arg : args)
          if (arg.rfind("--timeout=", 0) == 0)
            arg = "--timeout=" + std::to_string(2 * std::stoi(arg.substr(10)));
      }
      std::filesystem::remove(pids);
      const pid_t lodestar = Spawn(args, output);
      bool ended = false;
      WaitUntil([&] {
        if (std::filesystem::exists(pids)) return true;
        ended = ::waitpid(lodestar, nullptr, WNOHANG) == lodestar;
        return ended;
      });
      if (!ended) {
        if (ReadPids()) return lodestar;
        ::kill(lodestar, SIGKILL);
        ::waitpid(lodestar, nullptr, 0);
        return -1;
      }
      if (!Mentions(ReadFile(output), "time is up")) break;
    }
    return -1;
  }
  bool ReadPids() {
    if (!std::filesystem::exists(tmp_.Native("pids"))) return false;
    pid_t course = 0, child = 0;
    std::istringstream(ReadFile(tmp_.Native("pids"))) >> course >> child;
    if (course <= 0 || child <= 0) return false;
    course_ = Judge(course);
    child_ = Judge(child);
    return true;
  }
  // lodestar's exit status, -1 when it did not end by itself (WaitUntil's bound).
  static int Finish(pid_t lodestar, int& status) {
    bool ended = WaitUntil([&] { return ::waitpid(lodestar, &status, WNOHANG) == lodestar; });
    if (!ended) {
      ::kill(lodestar, SIGKILL);
      ::waitpid(lodestar, &status, 0);
    }
    return ended ? 0 : -1;
  }
  std::string Describe() const {
    return "course " + std::to_string(course_ ? course_->pid : 0) + ", started " +
           std::to_string(child_ ? child_->pid : 0);
  }

  std::string zip_;
  std::optional<win::ProcessEntry> course_, child_;
};

// When time is up, the course that does not close is ended with what it started: nothing
// is left to hold lodestar's standard error open.
TEST_F(LodestarSpawningCourse, ATimeoutEndsTheCourseAndWhatItStarted) {
  std::vector<std::string> args = CourseArgs();
  args.push_back("--timeout=2");
  const std::string output = tmp_.Native("out.txt");
  const pid_t lodestar = StartCourse(args, output);
  ASSERT_GT(lodestar, 0) << ReadFile(output);
  int status = 0;
  ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ReadFile(output);
  EXPECT_TRUE(Mentions(ReadFile(output), "lodestar ended it")) << ReadFile(output);
  EXPECT_TRUE(AllGone()) << Describe();
}

// What the course started may leave its session (setsid), or be a daemon whose parent
// has ended: when time is up it is ended as well, and holds lodestar's output no longer.
TEST_F(LodestarSpawningCourse, ATimeoutEndsWhatLeftTheCoursesSession) {
  for (const std::string leave : {"/Detach", "/Daemon"}) {
    SCOPED_TRACE(leave);
    std::vector<std::string> args = CourseArgs();
    args.push_back("--param4=" + leave);
    args.push_back("--timeout=2");
    const std::string output = tmp_.Native("out.txt");
    const pid_t lodestar = StartCourse(args, output);
    ASSERT_GT(lodestar, 0) << ReadFile(output);
    int status = 0;
    ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ReadFile(output);
    EXPECT_TRUE(AllGone()) << Describe();
  }
}

// A course that closes when asked may still leave a daemon it started, holding lodestar's
// output: that is ended too. The course tells its window only after time is up (however
// slow it is to start): it is asked to close then, and closes. One still talking when asked,
// or with work left after it said that it closes, gets the time for it: it is not ended as
// one that did not close.
TEST_F(LodestarSpawningCourse, ACourseThatClosesLeavesNoDaemonBehind) {
  for (const std::string close : {"/SlowClose=0", "/SlowClose=7000", "/SlowTalk=1500"}) {
    SCOPED_TRACE(close);
    // A course that reaches the launcher only after its time to close had passed shows
    // nothing of this (a busy machine): it is ended as one that did not close, and the run
    // is made again (a few times).
    for (int attempt = 0; attempt < 5; ++attempt) {
      const std::string output = tmp_.Native("out.txt");
      const std::string go = tmp_.Native("go");
      std::filesystem::remove(go);
      const pid_t lodestar =
          StartCourse({"--exe=" + zip_, "--target=" + tmp_.Native("target"), "--param1=/Spawn",
                       "--param2=/Daemon", "--param3=/PidFile=" + tmp_.Native("pids"),
                       "--param4=/HoldUntil=" + go, "--param5=" + close, "--timeout=2"},
                      output);
      ASSERT_GT(lodestar, 0) << ReadFile(output);
      ASSERT_TRUE(WaitUntil([&] { return Mentions(ReadFile(output), "time is up"); }))
          << ReadFile(output);
      Write("go", "");
      int status = 0;
      ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
      EXPECT_TRUE(AllGone()) << Describe();
      if (!Mentions(ReadFile(output), "the course program told its window") && attempt < 4)
        continue;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ReadFile(output);
      EXPECT_TRUE(Mentions(ReadFile(output), "the course program says that it closes"))
          << ReadFile(output);
      break;
    }
  }
}

// lodestar ended by SIGTERM ends the course it started, with what that started, and says
// so by its exit status.
TEST_F(LodestarSpawningCourse, SigtermEndsWhatLodestarStarted) {
  const std::string output = tmp_.Native("out.txt");
  const pid_t lodestar = StartCourse(CourseArgs(), output);
  ASSERT_GT(lodestar, 0) << ReadFile(output);
  ASSERT_EQ(::kill(lodestar, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)
      << status << ReadFile(output);
  EXPECT_TRUE(AllGone()) << Describe();
}

// A course that ends on its own ends the run: what it started goes with it, wherever it
// went, and lodestar exits at once with the course's success.
TEST_F(LodestarSpawningCourse, ACourseEndingOnItsOwnTakesWhatItStartedAlong) {
  for (const std::string leave : {"", "/Detach", "/Daemon"}) {
    SCOPED_TRACE(leave);
    std::filesystem::remove(tmp_.Native("pids"));
    std::vector<std::string> args = {"--exe=" + zip_, "--target=" + tmp_.Native("target"),
                                     "--param1=/ExitNow", "--param2=/Spawn",
                                     "--param3=/PidFile=" + tmp_.Native("pids")};
    if (!leave.empty()) args.push_back("--param4=" + leave);
    const std::string output = tmp_.Native("out.txt");
    const pid_t lodestar = StartCourse(args, output);
    ASSERT_GT(lodestar, 0) << ReadFile(output);
    int status = 0;
    ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ReadFile(output);
    EXPECT_TRUE(AllGone()) << Describe();
  }
}

// The orphans a running course leaves come to lodestar, which reaps them as they end: none
// stays a zombie while the course runs.
TEST_F(LodestarSpawningCourse, OrphansAreReapedWhileTheCourseRuns) {
  std::vector<std::string> args = CourseArgs();
  args.push_back("--param4=/Orphans=100");
  const std::string output = tmp_.Native("out.txt");
  const pid_t lodestar = StartCourse(args, output);
  ASSERT_GT(lodestar, 0) << ReadFile(output);
  // Every orphan has ended and been reaped: the course is lodestar's only child.
  EXPECT_TRUE(WaitUntil([&] {
    const auto children = ChildrenOf(lodestar);
    return children.size() == 1 && children[0].pid == course_->pid;
  })) << ChildrenOf(lodestar).size()
      << " children";
  ASSERT_EQ(::kill(lodestar, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)
      << status << ReadFile(output);
  EXPECT_TRUE(AllGone()) << Describe();
}

// Every way a course run ends, while processes start and end all over the machine: what
// the course started is gone when lodestar ends, lodestar's exit status says how it ended,
// and no orphan of the course stays a zombie while it runs. WF_LODESTAR_CHURN_ROUNDS runs
// the table more often.
TEST_F(LodestarSpawningCourse, EveryWayOfEndingLeavesNothingBehind) {
  enum class Act { None, Term, Int, GoWhenTimeIsUp, TermWhenReady };
  struct Way {
    const char* name;
    std::vector<std::string> params;
    int timeout;
    Act act;
    int status;
    const char* says;
  };
  // The time limits leave a slow machine, busier still with the churn, time to start the
  // course before they run out.
  const std::vector<Way> ways = {
      {"time is up", {"/Silent", "/Spawn"}, 4, Act::None, 1, "lodestar ended it"},
      {"SIGTERM", {"/Silent", "/Spawn", "/Orphans=20"}, 0, Act::Term, 128 + SIGTERM, ""},
      {"SIGINT", {"/Silent", "/Spawn", "/Detach", "/Orphans=20"}, 0, Act::Int, 128 + SIGINT, ""},
      {"ends on its own", {"/ExitNow", "/Spawn", "/Orphans=20"}, 0, Act::None, 0, ""},
      {"ends on its own, started one detached",
       {"/ExitNow", "/Spawn", "/Detach"},
       0,
       Act::None,
       0,
       ""},
      {"ends on its own, started a daemon", {"/ExitNow", "/Spawn", "/Daemon"}, 0, Act::None, 0, ""},
      {"asked before its window",
       {"/Spawn", "/Daemon", "/HoldUntil=" + tmp_.Native("go")},
       4,
       Act::GoWhenTimeIsUp,
       0,
       "says that it closes"},
      {"asked after its window",
       {"/Spawn", "/Daemon", "/Orphans=20"},
       0,
       Act::TermWhenReady,
       128 + SIGTERM,
       "says that it closes"},
  };
  const testsupport::ProcessChurn churn;
  const int rounds = testsupport::RoundsFromEnvironment("WF_LODESTAR_CHURN_ROUNDS", 1);
  for (int round = 0; round < rounds; ++round) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(way.name) + ", round " + std::to_string(round));
      for (const char* name : {"pids", "go", "out.txt"}) std::filesystem::remove(tmp_.Native(name));
      std::vector<std::string> args = {"--exe=" + zip_, "--target=" + tmp_.Native("target")};
      std::vector<std::string> params = way.params;
      params.push_back("/PidFile=" + tmp_.Native("pids"));
      for (size_t i = 0; i < params.size(); ++i)
        args.push_back("--param" + std::to_string(i + 1) + "=" + params[i]);
      if (way.timeout > 0) args.push_back("--timeout=" + std::to_string(way.timeout));
      const std::string output = tmp_.Native("out.txt");
      const pid_t lodestar = StartCourse(args, output);
      ASSERT_GT(lodestar, 0) << ReadFile(output);
      // The orphans have ended and were reaped: lodestar's children are the course and the
      // daemon it adopted.
      const auto onlyTheCourseLeft = [&] {
        const auto children = ChildrenOf(lodestar);
        return std::all_of(children.begin(), children.end(), [&](const win::ProcessEntry& e) {
          return e.state != 'Z' && (e.pid == course_->pid || e.pid == child_->pid);
        });
      };
      switch (way.act) {
        case Act::None:
          break;
        case Act::Term:
        case Act::Int:
          EXPECT_TRUE(WaitUntil(onlyTheCourseLeft)) << ChildrenOf(lodestar).size();
          ::kill(lodestar, way.act == Act::Term ? SIGTERM : SIGINT);
          break;
        case Act::GoWhenTimeIsUp:
          EXPECT_TRUE(WaitUntil([&] { return Mentions(ReadFile(output), "time is up"); }));
          Write("go", "");
          break;
        case Act::TermWhenReady:
          EXPECT_TRUE(WaitUntil([&] { return Mentions(ReadFile(output), "Received: ready"); }));
          EXPECT_TRUE(WaitUntil(onlyTheCourseLeft)) << ChildrenOf(lodestar).size();
          ::kill(lodestar, SIGTERM);
          break;
      }
      int status = 0;
      ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == way.status)
          << status << ReadFile(output);
      EXPECT_TRUE(Mentions(ReadFile(output), way.says)) << ReadFile(output);
      EXPECT_TRUE(AllGone()) << Describe();
    }
  }
  EXPECT_GT(churn.Ended(), 0);
}

// Whether a signal sent to the process waits for it still (its shared pending set).
bool SignalPending(pid_t pid, int signal) {
  std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("ShdPnd:", 0) != 0) continue;
    return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1u;
  }
  return false;
}

// A second stop signal while lodestar ends the course does not end lodestar before it has
// ended what it started; it hurries that (the course that does not close gets no more time
// to), and the exit status names the first.
TEST_F(LodestarSpawningCourse, ASecondStopSignalStillEndsWhatLodestarStarted) {
  const std::string output = tmp_.Native("out.txt");
  const pid_t lodestar = StartCourse(CourseArgs(), output);
  ASSERT_GT(lodestar, 0) << ReadFile(output);
  ASSERT_EQ(::kill(lodestar, SIGTERM), 0);
  ASSERT_TRUE(WaitUntil([&] { return !SignalPending(lodestar, SIGTERM); }));
  ASSERT_EQ(::kill(lodestar, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)
      << status << ReadFile(output);
  EXPECT_TRUE(Mentions(ReadFile(output), "a second signal hurried the stop")) << ReadFile(output);
  EXPECT_TRUE(AllGone());
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    contents[entry.path().string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "<dir>";
  return contents;
}

// A data archive whose server answers a request with nothing, or sends a byte a second
// (every read: the archive's directory first; or only the whole archive, when the
// directory came at once): a stop signal ends the wait and lodestar with it, with the
// signal's exit status; the target folder is as it was and the course was not started.
TEST_F(Lodestar, AStopSignalEndsADownloadThatTricklesIn) {
  enum class Slow { Headers, EveryRead, WholeArchive };
  const std::string zip =
      BuildZipArchive({{"notes.txt", std::string(200000, 'n'), 1700000000}, {"more.txt", "m", 0}});
  std::atomic<Slow> slowness{Slow::EveryRead};
  std::atomic<int> run{0};        // the case: a reply of an earlier one ends on its own
  std::atomic<int> slowBytes{0};  // the requests taken and bytes sent slowly in this case
  LocalServer web;                // goes first: its handlers use the above
  web.server().Get("/data.zip", [&](const httplib::Request& req, httplib::Response& res) {
    if (slowness == Slow::Headers) {
      ++slowBytes;
      web.Dawdle(600000);  // ends when the server stops
      return;
    }
    const bool slow = slowness == Slow::EveryRead || !req.has_header("Range");
    res.set_content_provider(
        zip.size(), "application/zip",
        [&, slow, of = run.load(), first = true](std::size_t offset, std::size_t length,
                                                 httplib::DataSink& sink) mutable {
          if (!slow) return sink.write(zip.data() + offset, length);
          if (!std::exchange(first, false)) web.Dawdle(1000);
          const bool sent = sink.write(zip.data() + offset, 1);
          if (sent && of == run) ++slowBytes;
          return sent;
        });
  });
  ASSERT_TRUE(web.Start());
  const std::string target = tmp_.Native("target");
  // The course as a first launch left it.
  ASSERT_EQ(Start({"--bag=" LODESTAR_DEMO, "--exe=COURSE.ZIP", "--target=" + target}).status, 0);
  const auto before = FolderContents(target);
  const std::pair<Slow, const char*> ways[] = {{Slow::Headers, "no reply"},
                                               {Slow::EveryRead, "every read slow"},
                                               {Slow::WholeArchive, "the whole archive slow"}};
  for (const auto& [slow, name] : ways) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(name) + ", signal " + std::to_string(signal));
      slowness = slow;
      ++run;
      slowBytes = 0;
      const std::string output = tmp_.Native("out.txt");
      const pid_t lodestar = Spawn({"--bag=" LODESTAR_DEMO, "--exe=COURSE.ZIP",
                                    "--target=" + target, "--local=" + web.Url("/data.zip")},
                                   output);
      bool ended = false;
      int status = 0;
      ASSERT_TRUE(WaitUntil([&] {
        ended = ::waitpid(lodestar, &status, WNOHANG) == lodestar;
        return ended || slowBytes > 0;
      }));
      ASSERT_FALSE(ended) << ReadFile(output);
      ASSERT_EQ(::kill(lodestar, signal), 0);
      // A bound only against a hang: without the stop the download takes days.
      ended = WaitUntil([&] { return ::waitpid(lodestar, &status, WNOHANG) == lodestar; });
      if (!ended) {
        ::kill(lodestar, SIGKILL);
        ::waitpid(lodestar, &status, 0);
      }
      EXPECT_TRUE(ended) << ReadFile(output);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal)
          << status << ReadFile(output);
      EXPECT_FALSE(Mentions(ReadFile(output), "> started the course program")) << ReadFile(output);
      EXPECT_TRUE(FolderContents(target) == before) << ReadFile(output);
    }
  }
}

// The demo's course ends at once without a word (here a demo archive whose course program
// is one that does nothing): the demo says what happened and fails, rather than that it
// talked to the course and closed it.
TEST_F(Lodestar, ADemoCourseThatEndsWithoutAWordFailsTheDemo) {
  const std::string bag = tmp_.Native("silent.bag");
  ASSERT_EQ(std::system(("'" LODESTAR_PACK_DEMO "' /bin/true '" + bag + "' >/dev/null").c_str()),
            0);
  ::setenv("LODESTAR_TEST_DEMO_BAG", bag.c_str(), 1);
  const RunResult run = Start({});
  ::unsetenv("LODESTAR_TEST_DEMO_BAG");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_TRUE(Mentions(run.out, "> started the course program")) << run.out;
  EXPECT_TRUE(Mentions(run.out, "it ended without saying that it was ready")) << run.out;
  EXPECT_FALSE(Mentions(run.out, "talked to and closed")) << run.out;
}

// The course would receive '?' in place of what was given: such a value is a wrong option.
TEST_F(Lodestar, ValuesWithoutAWindows1252FormAreRefused) {
  for (const std::string arg :
       {"--lms-user=\xe5\xbc\xa0\xe4\xbc\x9f", "--param1=a\xff", "--target=/tmp/\xe4\xb8\xad"}) {
    const RunResult run = Start({"--exe=COURSE.ZIP", arg});
    EXPECT_EQ(run.status, 2) << arg << "\n" << run.out;
    EXPECT_TRUE(Mentions(run.out, "Windows-1252")) << run.out;
    EXPECT_FALSE(Mentions(run.out, "Loading...")) << run.out;
  }
}

// Whether the sanitizers' run-time is in lodestar: it needs descriptors of its own to
// report, so a lodestar left with none stops in the run-time, not where it would say why.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderSanitizers = true;
#else
constexpr bool kUnderSanitizers = false;
#endif
#else
constexpr bool kUnderSanitizers = false;
#endif

// A data archive of many folders of one item each: its items change together, and the
// update lets a folder's descriptor go once its item is staged (reaching it again for the
// rename), so it unpacks under the usual limits of open files: 1,500 folders under a soft
// limit of 1,024, and under a hard limit of 1,024 too (lodestar cannot raise it then).
// Under a hard limit of 32, too few for what the update holds at once, the launch fails,
// says what limit it met and names the file as the target shows it, and the target holds
// nothing of the archive.
TEST_F(Lodestar, ADataArchiveOfManyFoldersUnpacksUnderTheUsualDescriptorLimit) {
  constexpr int kFolders = 1500;
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_max < 1024)
    GTEST_SKIP() << "the hard limit of open files (" << limit.rlim_max
                 << ") is below the usual one, and only root may raise it";
  std::vector<TPackItem> items;
  for (int i = 0; i < kFolders; ++i)
    items.push_back({"d" + std::to_string(i) + "/item.txt", std::to_string(i), 1700000000});
  const std::string data = Write("DATA.ZIP", BuildZipArchive(items));
  struct Case {
    const char* name;
    rlim_t hard;  // 0: as it is
    int status;
  };
  for (const Case& c : {Case{"soft limit 1024", 0, 0}, Case{"hard limit 1024", 1024, 0},
                        Case{"hard limit 32", 32, 1}}) {
    SCOPED_TRACE(c.name);
    if (c.status != 0 && kUnderSanitizers) {
      std::cout << "[ SKIPPED  ] " << c.name
                << ": lodestar is left with no descriptor, and the sanitizers' run-time "
                   "needs some of its own\n";
      continue;
    }
    const std::string target = tmp_.Native("target" + std::to_string(c.hard));
    const std::string output = tmp_.Native("out.txt");
    const pid_t lodestar =
        Spawn({"--bag=" LODESTAR_DEMO, "--exe=COURSE.ZIP", "--target=" + target, "--local=" + data},
              output, c.hard != 0 ? c.hard : 1024, c.hard);
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return ::waitpid(lodestar, &status, WNOHANG) == lodestar; }))
        << ReadFile(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status << ReadFile(output);
    EXPECT_FALSE(Mentions(ReadFile(output), "/proc/self/fd")) << ReadFile(output);
    int unpacked = 0;
    for (int i = 0; i < kFolders; ++i)
      unpacked += ReadFile(target + "/d" + std::to_string(i) + "/item.txt") == std::to_string(i);
    if (c.status == 0) {
      EXPECT_EQ(unpacked, kFolders) << ReadFile(output);
      continue;
    }
    EXPECT_EQ(unpacked, 0);
    EXPECT_FALSE(std::filesystem::exists(target + "/d0")) << ReadFile(output);
    EXPECT_TRUE(Mentions(ReadFile(output), "at most 32 open files, its hard limit"))
        << ReadFile(output);
    EXPECT_TRUE(Mentions(ReadFile(output), "\\target32\\d")) << ReadFile(output);
    EXPECT_TRUE(Mentions(ReadFile(output), ".item.txt\". Too many open files")) << ReadFile(output);
    EXPECT_FALSE(Mentions(ReadFile(output), "> started the course program")) << ReadFile(output);
  }
}

// Where the kernel forbids running memory files (vm.memfd_noexec 1 or 2, set here in a user
// and pid namespace of lodestar's own), the demo course is still unpacked, checked, started
// and talked to.
TEST_F(Lodestar, TheDemoRunsWhereMemoryFilesMayNotRun) {
  if (::access("/proc/sys/vm/memfd_noexec", F_OK) != 0)
    GTEST_SKIP() << "this kernel has no vm.memfd_noexec";
  if (std::system("unshare --user --map-root-user --pid --fork true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "a user and pid namespace of its own is not allowed here (unshare)";
  for (const int level : {1, 2}) {
    SCOPED_TRACE("vm.memfd_noexec = " + std::to_string(level));
    const std::string setting = "echo " + std::to_string(level) + " > /proc/sys/vm/memfd_noexec";
    if (std::system(
            ("unshare --user --map-root-user --pid --fork sh -c '" + setting + "' >/dev/null 2>&1")
                .c_str()) != 0)
      GTEST_SKIP() << "vm.memfd_noexec cannot be set in a namespace of its own here";
    const RunResult run = Start({}, "unshare --user --map-root-user --pid --fork sh -c '" +
                                        setting + " && exec \"$0\" \"$@\"'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Mentions(run.out, "The demo course was unpacked, checked, started, talked to"))
        << run.out;
  }
}

// A stop signal in lodestar's first moments, at each step it reaches one after the other
// (before and after it runs, once its signal thread is there, while it loads, while the
// course's archive and then the data archive are looked at and unpacked): lodestar either
// says that it was stopped, by its exit status, or brings both archives' files up to date;
// the course never runs on files that were not. Both archives are new in every run.
// WF_LODESTAR_EARLY_STOP_ROUNDS runs more rounds.
TEST_F(LodestarSpawningCourse, AStopSignalInTheFirstMomentsNeverDropsTheUpdate) {
  const std::string self = std::filesystem::canonical(LODESTAR_PROGRAM).string();
  const std::string native = ReadFile(WF_TEST_COURSE);
  const std::string archive = "HVBL";
  const std::vector<uint8_t> file =
      BuildProgramFile({reinterpret_cast<const uint8_t*>(native.data()), native.size()},
                       {reinterpret_cast<const uint8_t*>(archive.data()), archive.size()});
  const std::string program(file.begin(), file.end());
  const std::string target = tmp_.Native("target");
  const std::string output = tmp_.Native("out.txt");
  const auto says = [&](const std::string& text, int times) {
    const std::string out = ReadFile(output);
    int found = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++found;
    return found >= times;
  };
  const auto threads = [](pid_t pid) {
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task",
                                                    error);
    return error ? 0 : static_cast<int>(std::distance(tasks, {}));
  };
  // Where the signal goes: the moment each one waits for, told by lodestar itself.
  const std::vector<std::pair<const char*, std::function<bool(pid_t)>>> moments = {
      {"at once", [](pid_t) { return true; }},
      {"running lodestar",
       [&](pid_t pid) {
         std::error_code error;
         return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) ==
                self;
       }},
      {"its signal thread there", [&](pid_t pid) { return threads(pid) >= 2; }},
      {"loading", [&](pid_t) { return says("Loading...", 1); }},
      {"the course's archive", [&](pid_t) { return says("Creating baggage stream...", 1); }},
      {"unpacking the course", [&](pid_t) { return says("Extracting...", 1); }},
      {"the data archive", [&](pid_t) { return says("Creating baggage stream...", 2); }},
      {"unpacking the data", [&](pid_t) { return says("Extracting...", 2); }},
  };
  const int rounds = testsupport::RoundsFromEnvironment("WF_LODESTAR_EARLY_STOP_ROUNDS", 1);
  int run = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const auto& row : moments) {
      // Named, not bound: a lambda below uses them, which clang 14 refuses for a binding.
      const auto& moment = row.first;
      const auto& reached = row.second;
      ++run;
      SCOPED_TRACE(std::string(moment) + ", round " + std::to_string(round));
      // New files every run, of a later date: the copies in the target are never current.
      const std::string expected = "run " + std::to_string(run);
      const int64_t date = 1700000000 + 10 * int64_t{run};
      const std::string course =
          Write("COURSE.ZIP",
                BuildZipArchive({{"COURSE.exe", program, date}, {"course.txt", expected, date}}));
      const std::string data = Write("DATA.ZIP", BuildZipArchive({{"data.txt", expected, date}}));
      std::filesystem::remove(output);
      const pid_t lodestar =
          Spawn({"--exe=" + course, "--target=" + target, "--local=" + data, "--param1=/ExitNow"},
                output);
      ASSERT_GT(lodestar, 0);
      int status = 0;
      bool ended = false;
      ASSERT_TRUE(WaitUntil([&] {
        ended = ::waitpid(lodestar, &status, WNOHANG) == lodestar;
        return ended || reached(lodestar);
      }));
      if (!ended) {
        ASSERT_EQ(::kill(lodestar, SIGINT), 0);
        ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
      }
      const bool stopped = (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) ||
                           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT);
      const bool updated = ReadFile(target + "/course.txt") == expected &&
                           ReadFile(target + "/data.txt") == expected;
      const bool started = Mentions(ReadFile(output), "> started the course program");
      EXPECT_TRUE(stopped || (updated && WIFEXITED(status) && WEXITSTATUS(status) == 0))
          << status << ReadFile(output);
      EXPECT_TRUE(updated || !started) << "the course ran on files not brought up to date\n"
                                       << ReadFile(output);
    }
  }
}

}  // namespace
