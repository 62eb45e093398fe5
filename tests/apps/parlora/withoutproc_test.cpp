// A sound dictionary where /proc is not mounted (a mount namespace with an empty file
// system over it): the engine opens a dictionary through its held folder's name in /proc,
// so every use says that /proc is needed and why, never that the dictionary is missing or
// damaged, and changes nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "foldersnapshot.h"
#include "parlorarun.h"
#include "tests/support/temp_folder.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

// Runs the words after it with an empty file system over /proc, in a mount namespace of
// its own (the test's /proc stays as it is).
constexpr const char* kWithoutProc =
    "unshare -m --propagation private sh -c 'mount -t tmpfs none /proc && exec \"$@\"' sh";

bool CanHideProc() {
  return std::system(
             "unshare -m --propagation private sh -c "
             "'mount -t tmpfs none /proc && ! test -e /proc/self' >/dev/null 2>&1") == 0;
}

TEST(ParloraWithoutProc, EveryUseOfASoundDictionarySaysThatProcIsNeeded) {
  if (!CanHideProc())
    GTEST_SKIP() << "cannot make a mount namespace with /proc hidden (needs root and unshare)";
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, "Wort@@@word\n");
  ASSERT_FALSE(dict.empty());
  std::ofstream(parlora.Path("words.txt")) << "Baum@@@tree\n";
  const testsupport::TempFolder fresh("fresh");
  const std::vector<std::vector<std::string>> uses = {
      {"--user-dict", dict, "look", "Wort"},
      {"--user-dict", dict, "list"},
      {"--user-dict", dict, "edit", "Wort"},
      {"--user-dict", fresh.Native("new.lxd"), "look", "Haus"},
      {"--user-dict", dict, "import", parlora.Path("words.txt"), "--dict", fresh.Native("made"),
       "--run"},
  };
  for (const auto& args : uses) {
    SCOPED_TRACE(args[1] + " " + args[2]);
    const auto before = parloratest::RunnerSnapshot(parlora.Path());
    const RunResult run = parlora.RunWithin(kWithoutProc, args, "yes\nclick 1\n");
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("/proc is not mounted"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("not found"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("not a dictionary"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("damaged"), std::string::npos) << run.err;
    EXPECT_EQ(parloratest::RunnerSnapshot(parlora.Path()), before);
  }
  // With /proc the same dictionary reads as before.
  const RunResult look = parlora.RunDefault({"--user-dict", dict, "look", "Wort"});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_NE(look.out.find("word"), std::string::npos) << look.out;
}

}  // namespace
