// The import's log never costs the person the file at its name: the log is written beside
// it and takes the name when the run ends whole. A kill at any system call from the run's
// first sync (its dictionary's checkpoint, then the log's own commit) to its end, followed
// by the next import into that folder, leaves the old file or the whole log there and no
// scratch.

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "tests/support/syscall_kill.h"

namespace {
namespace importlog {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ParloraImportLog, AKillAtEveryStepOfTheEndLeavesTheOldFileOrTheWholeLog) {
  if (!testsupport::CanTraceChildren()) GTEST_SKIP() << "this system lets no test trace a child";
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"look", "Haus"}).status, 0);
  std::ofstream(parlora.Path("list.txt"), std::ios::binary) << "Haus@@@house@@@n\n";
  const std::string log = parlora.Path("mine.prt");
  const std::string old = "the person's own notes\n";
  const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + parlora.Path("config")};
  long points = 0;
  for (long n = 0;; ++n) {
    std::filesystem::remove(parlora.Path("target.de"));
    std::ofstream(log, std::ios::binary) << old;
    const std::vector<std::string> importRun = {
        PARLORA_PROGRAM, "--user-dict", parlora.Path("user.lxd"),
        "import",        "list.txt",    "--dict",
        "target",        "--protocol",  "mine.prt",
        "--run"};
    const testsupport::KilledRun run =
        testsupport::KillProgramAt(importRun, parlora.Path(), environment, SYS_fsync, n);
    ASSERT_TRUE(run.traced) << run.why;
    if (!run.killed) {
      EXPECT_TRUE(Says(ReadFile(log), "Haus@@@house")) << ReadFile(parlora.Path("stderr.txt"));
      break;
    }
    ++points;
    SCOPED_TRACE("killed at system call " + std::to_string(n) + " from the first sync (number " +
                 std::to_string(run.call) + ")");
    const std::string text = ReadFile(log);
    EXPECT_TRUE(text == old || Says(text, "Haus@@@house")) << text;
    // The next import with a log in that folder sweeps what the killed one left.
    const RunResult next =
        parlora.Run({"import", parlora.Path("list.txt"), "--dict", parlora.Path("next"),
                     "--protocol", parlora.Path("next.prt"), "--run"});
    EXPECT_TRUE(Says(ReadFile(parlora.Path("next.prt")), "Haus@@@house")) << next.out << next.err;
    EXPECT_TRUE(parloratest::PartFiles(parlora.Path()).empty());
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GE(points, 4);
  std::cout << "kill points run: " << points << "\n";
  RecordProperty("kill_points", static_cast<int>(points));
}

}  // namespace importlog
}  // namespace
