// scripts/run.sh as a person starts it, on this build folder: without a program it runs
// parlora's demo and lists the programs with what each is; a run that needs nothing built
// skips the package check while its stamp holds. A dpkg-query of the test stands first on
// the PATH: it answers that every package is there and leaves a mark that it was asked.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "parlorarun.h"
#include "tests/support/temp_folder.h"

namespace {

using parloratest::ReadFile;

class RunScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.Native("bin"));
    const std::string fake = folder_.Native("bin/dpkg-query");
    std::ofstream(fake) << "#!/bin/sh\ntouch '" << Mark() << "'\nprintf 'install ok installed'\n";
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }

  std::string Mark() const { return folder_.Native("dpkg-asked"); }
  std::string Stamp() const { return std::string(PARLORA_BUILD_DIR) + "/setup.stamp"; }

  // Runs scripts/run.sh with args; answers the exit status, standard output in out.
  int Run(const std::string& args, std::string& out) const {
    const std::string command = "cd '" + folder_.Native() + "' && PATH='" + folder_.Native("bin") +
                                "':\"$PATH\" XDG_CONFIG_HOME='" + folder_.Native("config") +
                                "' BUILD_DIR='" + PARLORA_BUILD_DIR + "' '" + PARLORA_SOURCE_ROOT +
                                "/scripts/run.sh' " + args +
                                " </dev/null >stdout.txt 2>stderr.txt; echo $? >status.txt";
    if (std::system(command.c_str()) != 0) return -1;
    out = ReadFile(folder_.Native("stdout.txt"));
    return std::atoi(ReadFile(folder_.Native("status.txt")).c_str());
  }

  testsupport::TempFolder folder_{"runscript"};
};

TEST_F(RunScriptTest, WithoutAProgramRunsTheDemoAndListsThePrograms) {
  std::string out;
  ASSERT_EQ(Run("", out), 0) << ReadFile(folder_.Native("stderr.txt"));
  EXPECT_NE(out.find("=== Haus ==="), std::string::npos) << out;
  const std::size_t list = out.find("Programs (scripts/run.sh NAME ARGS...):\n");
  ASSERT_NE(list, std::string::npos) << out;
  EXPECT_LT(out.find("=== Haus ==="), list);
  for (const char* line : {"\n  parlora   the main job: ", "\n  lodestar  the course launcher",
                           "\n  gantry    the privileged setup server"}) {
    EXPECT_NE(out.find(line, list), std::string::npos) << line << "\n" << out;
  }
}

TEST_F(RunScriptTest, ANoOpRunChecksNoPackagesWhileTheStampHolds) {
  std::string out;
  // A stamp older than dpkg's status: the packages are checked, and the stamp renewed.
  if (std::filesystem::exists(Stamp()))
    std::filesystem::last_write_time(
        Stamp(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20));
  ASSERT_EQ(Run("parlora --version", out), 0) << ReadFile(folder_.Native("stderr.txt"));
  EXPECT_EQ(out.rfind("parlora ", 0), 0u) << out;
  EXPECT_TRUE(std::filesystem::exists(Mark()));
  EXPECT_TRUE(std::filesystem::exists(Stamp()));

  std::filesystem::remove(Mark());
  ASSERT_EQ(Run("parlora --version", out), 0) << ReadFile(folder_.Native("stderr.txt"));
  EXPECT_EQ(out.rfind("parlora ", 0), 0u) << out;
  EXPECT_FALSE(std::filesystem::exists(Mark())) << "the packages were checked again";

  EXPECT_EQ(Run("nosuch", out), 2);
  EXPECT_NE(ReadFile(folder_.Native("stderr.txt")).find("no program named 'nosuch'"),
            std::string::npos);
}

// On a fresh machine the automatic updates of its first boot may hold the package manager's
// lock: the setup waits for it (apt's own lock timeout) and says so, rather than stopping at
// once. A dpkg-query of the test answers that nothing is installed; its apt-get and sudo
// write down what they were asked.
TEST(SetupScriptTest, WaitsForThePackageManagersLockAndSaysSo) {
  testsupport::TempFolder folder{"setupscript"};
  std::filesystem::create_directories(folder.Native("bin"));
  const auto tool = [&](const char* name, const std::string& body) {
    const std::string path = folder.Native(std::string("bin/") + name);
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  };
  tool("dpkg-query", "printf 'unknown ok not-installed'\n");
  tool("apt-get", "echo \"$*\" >>'" + folder.Native("apt-asked") + "'\n");
  tool("sudo", "exec \"$@\"\n");
  const std::string command = "PATH='" + folder.Native("bin") + "':\"$PATH\" '" +
                              PARLORA_SOURCE_ROOT + "/scripts/setup.sh' </dev/null >'" +
                              folder.Native("stdout.txt") + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(folder.Native("stdout.txt"));
  const std::string asked = ReadFile(folder.Native("apt-asked"));
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = asked.find('\n', at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 2u) << asked;  // update, install
  for (const char* call :
       {"-o DPkg::Lock::Timeout=600 update", "-o DPkg::Lock::Timeout=600 install"})
    EXPECT_NE(asked.find(call), std::string::npos) << call << "\n" << asked;
  EXPECT_NE(ReadFile(folder.Native("stdout.txt"))
                .find("if another package-manager run holds its lock, apt waits for it (up to 10 "
                      "minutes)"),
            std::string::npos)
      << ReadFile(folder.Native("stdout.txt"));
}

}  // namespace
