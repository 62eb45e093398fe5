// An import whose dictionary or log cannot be used says which and why before anything is
// made, instead of ending with "no line was read" (and a dictionary made for nothing).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

TEST(ParloraImportTargets, ADictionaryOrLogThatCannotBeUsedIsNamedAndNothingIsMade) {
  const struct {
    std::vector<std::string> options;
    std::string says;
  } cases[] = {
      {{"--dict", "junk.lxd"},
       "cannot import into \"junk.lxd\": the dictionary file is not a dictionary; nothing was "
       "imported"},
      {{"--dict", "d.lxd", "--protocol", "missing/p.prt"},
       "cannot write the log \"missing/p.prt\": No such file or directory; nothing was imported"},
      {{"--dict", "d.lxd", "--protocol", "folder"},
       "cannot write the log \"folder\": Is a directory; nothing was imported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const ParloraRunner parlora;
    std::ofstream(parlora.Path("list.txt")) << "Haus@@@house\n";
    std::ofstream(parlora.Path("junk.lxd")) << "Haus@@@house\n";
    std::filesystem::create_directory(parlora.Path("folder"));
    std::vector<std::string> args = {"import", "list.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("--run");
    const RunResult run = parlora.Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("parlora: " + c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("no line was read"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(parlora.Path("d.lxd")));
    EXPECT_EQ(parloratest::ReadFile(parlora.Path("junk.lxd")), "Haus@@@house\n");
    EXPECT_TRUE(parloratest::PartFiles(parlora.Path()).empty());
  }
}

}  // namespace
