// lodestar started as a process: the demo the build packs, and a course whose program file
// passes its checks but will not run.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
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
// given (its arguments are UTF-8, its texts to the launcher Windows-1252).
TEST_F(Lodestar, TheDemoCourseShowsItsArgumentsAsGiven) {
  const RunResult run =
      Start({"--bag=" LODESTAR_DEMO, "--exe=COURSE.ZIP", "--target=" + tmp_.Native("target"),
             "--param1=caf\xc3\xa9", "--lms-user=\xe2\x82\xac uro", "--timeout=1"});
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
// refused (naming the archive), and the course's own program runs, unchanged.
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
                               "--local=" + web.Url("/data.zip"), "--timeout=1"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(Mentions(run.out,
                       "Refused archive item COURSE.exe (the course program's file, in "
                       "the archive " +
                           web.Url("/data.zip") + ")"))
      << run.out;
  EXPECT_TRUE(Mentions(run.out, "> started the course program")) << run.out;
  EXPECT_NE(ReadFile(target + "/COURSE.exe"), foreign);
  EXPECT_FALSE(std::filesystem::exists(target + "/notes.txt"));
}

// The archive set reads a remote archive through handles that must be closed before the
// program's last objects go: a launch from it ends with the launch's own exit status.
TEST_F(Lodestar, ALaunchFromARemoteArchiveExitsWithItsStatus) {
  const std::string bag = ReadFile(LODESTAR_DEMO);
  LocalServer web;
  web.server().Get("/demo.bag", [&bag](const httplib::Request&, httplib::Response& res) {
    res.set_content(bag, "application/octet-stream");
  });
  ASSERT_TRUE(web.Start());
  // The demo's course program, unpacked by a first launch, as a local course archive.
  ASSERT_EQ(Start({"--bag=" LODESTAR_DEMO, "--exe=COURSE.ZIP", "--target=" + tmp_.Native("first"),
                   "--timeout=1"})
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
    const RunResult run =
        Start({"--bag=" + web.Url("/demo.bag"), "--exe=" + c.exe,
               "--target=" + tmp_.Native("target" + std::to_string(c.status)), "--timeout=1"});
    EXPECT_EQ(run.status, c.status) << c.exe << "\n" << run.out;
  }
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
