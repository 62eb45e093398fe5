// Commands that only read (and the demo) open the user dictionary for reading: not a byte of it
// changes, not even the spelling table that an open for writing adds to an older file; the
// spellings near a word that is not found still come (from a walk of the headwords). A dictionary
// file of two hard-linked names is read, and refused for writing with the reason and the
// mend; nothing is left beside either name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "says.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

using parloratest::Says;

// Whether the dictionary file holds the spelling table.
bool HasSpellingTable(const std::string& path) {
  return parloratest::ExecOnDictionaryFile(path, "SELECT count(*) FROM spelling") == "";
}

std::vector<std::string> LogsBeside(const std::vector<std::string>& names) {
  std::vector<std::string> found;
  for (const std::string& name : names)
    for (const char* suffix : {"-wal", "-shm", "-journal"})
      if (std::filesystem::exists(name + suffix)) found.push_back(name + suffix);
  return found;
}

TEST(ParloraReadingCommands, LeaveTheUserDictionaryAsItWas) {
  const ParloraRunner parlora;
  const std::string mine = parloratest::ImportIntoMine(parlora, "Haus@@@house\nBaum@@@tree\n");
  ASSERT_EQ(mine, parlora.Path("mine.de"));
  // A file from before the spelling table.
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(mine, "DROP TABLE spelling"), "");
  const std::string before = ReadFile(mine);
  ASSERT_FALSE(before.empty());
  const struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;  // in the output or the errors
  } cases[] = {
      {"look", {"look", "Haus"}, "house"},
      {"look at a word not held", {"look", "Hauz"}, "did you mean: Haus"},
      {"list", {"list", "Baum"}, "Baum"},
      {"xml", {"xml", "Baum"}, "tree"},
      {"words", {"words", "Haus"}, "house"},
      {"export", {"export", "--dialect", "plain", "Haus", "--out", parlora.Path("out.xml")}, ""},
      {"the demo", {}, "Parlora looks up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--user-dict", mine};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult run = parlora.Run(args);
    EXPECT_TRUE(Says(run.out + run.err, c.says)) << run.out << run.err;
    EXPECT_FALSE(HasSpellingTable(mine)) << "the command added the spelling table";
    EXPECT_TRUE(ReadFile(mine) == before) << "the command changed the dictionary file";
    EXPECT_EQ(LogsBeside({mine}), std::vector<std::string>{});
  }
  // A command that writes still adds it.
  const RunResult edit = parlora.Run({"--user-dict", mine, "edit", "Haus"}, "click 2\n");
  EXPECT_TRUE(HasSpellingTable(mine)) << edit.out << edit.err;
}

TEST(ParloraReadingCommands, AHardLinkedDictionaryIsReadAndNotWritten) {
  const ParloraRunner parlora;
  const std::string mine = parloratest::ImportIntoMine(parlora, "Haus@@@house\n");
  ASSERT_EQ(mine, parlora.Path("mine.de"));
  const std::string alias = parlora.Path("alias.de");
  std::filesystem::create_hard_link(mine, alias);
  const std::string before = ReadFile(mine);
  for (const std::string& name : {mine, alias}) {
    SCOPED_TRACE(name);
    const RunResult look = parlora.Run({"--user-dict", name, "look", "Haus"});
    EXPECT_EQ(look.status, 0) << look.err;
    EXPECT_TRUE(Says(look.out, "house")) << look.out;
    // The road: a shell that saves an edit through one name.
    const RunResult shell = parlora.Run({"--user-dict", name, "shell"}, "edit Haus\nclick 1\n");
    EXPECT_NE(shell.status, 0);
    EXPECT_TRUE(Says(shell.err, "more than one name")) << shell.err;
    EXPECT_TRUE(Says(shell.err, "copy it")) << shell.err;
    EXPECT_TRUE(ReadFile(mine) == before);
    EXPECT_EQ(LogsBeside({mine, alias}), std::vector<std::string>{});
  }
}

}  // namespace
