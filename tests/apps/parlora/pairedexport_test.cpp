// The entries and their links page of a TEI export change together: two names of one file
// are refused before anything is written, and a kill at any system call of the commit,
// followed by the next run writing in the folder, leaves both old or both new.

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "platform/files/scratchname.h"
#include "tests/support/syscall_kill.h"

namespace {
namespace pairedexport {

namespace fs = std::filesystem;
using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// --out and --links reaching one file by two names: a link to it (beside it, or from another
// folder), "./", "..", a second name. Each stream would overwrite the other's text.
TEST(ParloraPairedExport, TwoNamesOfOneFileAreRefusedBeforeWriting) {
  const struct {
    const char* links;
    const char* make;  // how the second name is made
  } cases[] = {
      {"link.xml", "symlink one.xml"}, {"sub/up.xml", "symlink ../one.xml"},
      {"sub/../one.xml", ""},          {"./sub/./../one.xml", ""},
      {"second.xml", "hard link"},     {"linkedsub/one.xml", "folder link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.links);
    const ParloraRunner parlora;
    fs::create_directories(parlora.Path("sub"));
    std::ofstream(parlora.Path("one.xml")) << "old";
    const std::string make = c.make;
    if (make == "symlink one.xml") fs::create_symlink("one.xml", parlora.Path(c.links));
    if (make == "symlink ../one.xml") fs::create_symlink("../one.xml", parlora.Path(c.links));
    if (make == "hard link") fs::create_hard_link(parlora.Path("one.xml"), parlora.Path(c.links));
    if (make == "folder link") fs::create_directory_symlink(".", parlora.Path("linkedsub"));
    const RunResult run = parlora.Run(
        {"export", "--dialect", "tei", "Haus", "Baum", "--out", "one.xml", "--links", c.links});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_TRUE(Says(run.err, "--out and --links name the same file")) << run.err;
    EXPECT_FALSE(Says(run.out, "Exported")) << run.out;
    EXPECT_EQ(ReadFile(parlora.Path("one.xml")), "old");
    EXPECT_TRUE(parloratest::PartFiles(parlora.Path()).empty());
  }
}

// The names parlora's scratch files and records have in a folder.
int Scratches(const std::string& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (win::IsScratchName(entry.path().filename().string())) ++count;
  return count;
}

// The export killed at every system call from the first sync of its files (the commit's
// first step) to its end; then the next parlora run writing in that folder. The entries and
// links are both the old ones or both the new ones, and no scratch stays.
TEST(ParloraPairedExport, AKillAtEveryStepOfTheCommitLeavesBothOldOrBothNew) {
  if (!testsupport::CanTraceChildren()) GTEST_SKIP() << "this system lets no test trace a child";
  const ParloraRunner parlora;
  // A first run makes the user dictionary and the options, so that the runs killed do the
  // same steps each time.
  ASSERT_EQ(parlora.Run({"look", "Haus"}).status, 0);
  const std::string entries = parlora.Path("entries.xml"), links = parlora.Path("links.xml");
  const std::vector<std::string> exportRun = {
      PARLORA_PROGRAM, "--user-dict", parlora.Path("user.lxd"),
      "export",        "--dialect",   "tei",
      "Haus",          "--out",       "entries.xml",
      "--links",       "links.xml"};
  const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + parlora.Path("config")};
  long points = 0;
  for (long n = 0;; ++n) {
    std::ofstream(entries) << "old entries";
    std::ofstream(links) << "old links";
    const testsupport::KilledRun run =
        testsupport::KillProgramAt(exportRun, parlora.Path(), environment, SYS_fsync, n);
    ASSERT_TRUE(run.traced) << run.why;
    if (!run.killed) {
      EXPECT_TRUE(Says(ReadFile(entries), "Haus")) << ReadFile(parlora.Path("stderr.txt"));
      EXPECT_NE(ReadFile(links), "old links");
      break;
    }
    ++points;
    SCOPED_TRACE("killed at system call " + std::to_string(n) + " of the commit (number " +
                 std::to_string(run.call) + ")");
    const RunResult next =
        parlora.Run({"export", "--dialect", "tei", "Haus", "--out", "third.xml"});
    EXPECT_EQ(next.status, 0) << next.out << next.err;
    const bool entriesOld = ReadFile(entries) == "old entries";
    const bool linksOld = ReadFile(links) == "old links";
    EXPECT_EQ(entriesOld, linksOld)
        << "entries: " << ReadFile(entries) << "\nlinks: " << ReadFile(links);
    EXPECT_TRUE(entriesOld || Says(ReadFile(entries), "Haus")) << ReadFile(entries);
    EXPECT_EQ(Scratches(parlora.Path()), 0);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GE(points, 6);
  std::cout << "kill points run: " << points << "\n";
  RecordProperty("kill_points", static_cast<int>(points));
}

}  // namespace pairedexport
}  // namespace
