// lodestar started as a process: the demo the build packs, and a course whose program file
// passes its checks but will not run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/launch/course_pack.h"
#include "framework/launch/program_file.h"
#include "tests/platform/wininet/local_server.h"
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
  RunResult Start(const std::vector<std::string>& args) const {
    std::string command = "TMPDIR='" + tmp_.Native("temp") + "' XDG_CACHE_HOME='" +
                          tmp_.Native("cache") + "' '" LODESTAR_PROGRAM "'";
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

  // Starts lodestar as Start does, its output into the file Output; its process id.
  pid_t Spawn(const std::vector<std::string>& args, const std::string& output) const {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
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

// Waits (up to 60 s) until done() holds.
bool WaitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Whether the process is gone (a zombie that nobody reaps counts as gone).
bool Gone(pid_t pid) {
  if (::kill(pid, 0) != 0) return true;
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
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
  // Whether the course and what it started are gone; what is left is ended here.
  bool AllGone() {
    if (WaitUntil([&] { return Gone(course_) && Gone(child_); })) return true;
    for (const pid_t pid : {course_, child_})
      if (!Gone(pid)) ::kill(pid, SIGKILL);
    return false;
  }

  std::vector<std::string> CourseArgs() const {
    return {"--exe=" + zip_, "--target=" + tmp_.Native("target"), "--param1=/Silent",
            "--param2=/Spawn", "--param3=/PidFile=" + tmp_.Native("pids")};
  }
  // The course's id and the id of the process it started, once it has written them.
  bool ReadPids() {
    if (!WaitUntil([&] { return std::filesystem::exists(tmp_.Native("pids")); })) return false;
    std::istringstream(ReadFile(tmp_.Native("pids"))) >> course_ >> child_;
    return course_ > 0 && child_ > 0;
  }
  // lodestar's exit status, -1 when it did not end by itself within a minute.
  static int Finish(pid_t lodestar, int& status) {
    bool ended = WaitUntil([&] { return ::waitpid(lodestar, &status, WNOHANG) == lodestar; });
    if (!ended) {
      ::kill(lodestar, SIGKILL);
      ::waitpid(lodestar, &status, 0);
    }
    return ended ? 0 : -1;
  }

  std::string zip_;
  pid_t course_ = 0, child_ = 0;
};

// When time is up, the course that does not close is ended with what it started: nothing
// is left to hold lodestar's standard error open.
TEST_F(LodestarSpawningCourse, ATimeoutEndsTheCourseAndWhatItStarted) {
  std::vector<std::string> args = CourseArgs();
  args.push_back("--timeout=1");
  const std::string output = tmp_.Native("out.txt");
  const pid_t lodestar = Spawn(args, output);
  ASSERT_TRUE(ReadPids()) << ReadFile(output);
  int status = 0;
  ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ReadFile(output);
  EXPECT_TRUE(Mentions(ReadFile(output), "lodestar ended it")) << ReadFile(output);
  EXPECT_TRUE(AllGone());
}

// What the course started may leave its session (setsid), or be a daemon whose parent
// has ended: when time is up it is ended as well, and holds lodestar's output no longer.
TEST_F(LodestarSpawningCourse, ATimeoutEndsWhatLeftTheCoursesSession) {
  for (const std::string leave : {"/Detach", "/Daemon"}) {
    SCOPED_TRACE(leave);
    std::filesystem::remove(tmp_.Native("pids"));
    std::vector<std::string> args = CourseArgs();
    args.push_back("--param4=" + leave);
    args.push_back("--timeout=1");
    const std::string output = tmp_.Native("out.txt");
    const pid_t lodestar = Spawn(args, output);
    ASSERT_TRUE(ReadPids()) << ReadFile(output);
    int status = 0;
    ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ReadFile(output);
    EXPECT_TRUE(AllGone()) << "course " << course_ << ", started " << child_;
  }
}

// A course that closes when asked may still leave a daemon it started, holding lodestar's
// output: that is ended too.
TEST_F(LodestarSpawningCourse, ACourseThatClosesLeavesNoDaemonBehind) {
  const std::string output = tmp_.Native("out.txt");
  const pid_t lodestar =
      Spawn({"--exe=" + zip_, "--target=" + tmp_.Native("target"), "--param1=/Spawn",
             "--param2=/Daemon", "--param3=/PidFile=" + tmp_.Native("pids"), "--timeout=1"},
            output);
  ASSERT_TRUE(ReadPids()) << ReadFile(output);
  int status = 0;
  ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ReadFile(output);
  EXPECT_TRUE(Mentions(ReadFile(output), "the course program says that it closes"))
      << ReadFile(output);
  EXPECT_TRUE(AllGone()) << "course " << course_ << ", daemon " << child_;
}

// lodestar ended by SIGTERM ends the course it started, with what that started, and says
// so by its exit status.
TEST_F(LodestarSpawningCourse, SigtermEndsWhatLodestarStarted) {
  const std::string output = tmp_.Native("out.txt");
  const pid_t lodestar = Spawn(CourseArgs(), output);
  ASSERT_TRUE(ReadPids()) << ReadFile(output);
  ASSERT_EQ(::kill(lodestar, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)
      << status << ReadFile(output);
  EXPECT_TRUE(AllGone());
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
// ended what it started; the exit status names the first.
TEST_F(LodestarSpawningCourse, ASecondStopSignalStillEndsWhatLodestarStarted) {
  const std::string output = tmp_.Native("out.txt");
  const pid_t lodestar = Spawn(CourseArgs(), output);
  ASSERT_TRUE(ReadPids()) << ReadFile(output);
  ASSERT_EQ(::kill(lodestar, SIGTERM), 0);
  ASSERT_TRUE(WaitUntil([&] { return !SignalPending(lodestar, SIGTERM); }));
  ASSERT_EQ(::kill(lodestar, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(Finish(lodestar, status), 0) << ReadFile(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)
      << status << ReadFile(output);
  EXPECT_TRUE(AllGone());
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

}  // namespace
