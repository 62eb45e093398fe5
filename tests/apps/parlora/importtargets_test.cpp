// An import whose dictionary or log cannot be used says which and why before anything is
// made, instead of ending with "no line was read" (and a dictionary made for nothing).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
      {{"--dict", "d.lxd", "--protocol", "link.prt"},
       "cannot write the log \"link.prt\": it is a symbolic link, and the log is never written "
       "through one; name the file itself; nothing was imported"},
      {{"--dict", "missing/d.lxd"},
       "cannot make the dictionary \"missing/d.lxd\": No such file or directory; nothing was "
       "imported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const ParloraRunner parlora;
    std::ofstream(parlora.Path("list.txt")) << "Haus@@@house\n";
    std::ofstream(parlora.Path("junk.lxd")) << "Haus@@@house\n";
    std::filesystem::create_directory(parlora.Path("folder"));
    std::filesystem::create_symlink("kept.prt", parlora.Path("link.prt"));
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
    EXPECT_FALSE(std::filesystem::exists(parlora.Path("kept.prt")));
  }
}

// A dictionary with a second name is refused with the reason an edit gives, before the
// dialog, which would only say that it could not open it.
TEST(ParloraImportTargets, AHardLinkedDictionaryIsRefusedWithItsReason) {
  const ParloraRunner parlora;
  const std::string mine = parloratest::ImportIntoMine(parlora, "Auto@@@car@@@n\n");
  ASSERT_FALSE(mine.empty());
  ASSERT_EQ(::link(mine.c_str(), parlora.Path("second.de").c_str()), 0);
  std::ofstream(parlora.Path("list.txt")) << "Haus@@@house@@@n\n";
  const RunResult run = parlora.Run({"import", "list.txt", "--dict", mine, "--run"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("parlora: cannot import into \"" + mine +
                         "\": the dictionary file has more than one name (a hard link)"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("no line was read"), std::string::npos) << run.err;
}

// The import opens its dictionary beside the ones parlora has open: one of those (yours,
// by any spelling) is refused before the dialog, with what to do instead.
TEST(ParloraImportTargets, YourOwnDictionaryIsRefusedBeforeTheDialog) {
  const ParloraRunner parlora;
  std::ofstream(parlora.Path("list.txt")) << "Haus@@@house\n";
  ASSERT_EQ(parlora.Run({"look", "Haus"}).status, 0);
  std::filesystem::create_directory(parlora.Path("sub"));
  for (const std::string& dict : {parlora.Path("user.lxd"), parlora.Path("sub/../user.lxd")}) {
    SCOPED_TRACE(dict);
    const RunResult run = parlora.Run({"import", "list.txt", "--dict", dict, "--run"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is a dictionary parlora has open (yours or the demo); import into a "
                           "new file and merge it into yours with --run --merge"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("already been opened"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("no line was read"), std::string::npos) << run.err;
  }
  // Yours still opens as before.
  EXPECT_EQ(parlora.Run({"look", "Haus"}).status, 0);
}

// A dictionary the dialog made and that got no entry goes again when the dialog ends:
// cancelled, or a run that stored no line. One that was there before stays as it was.
// A dictionary made for nothing stays, and the run says so: another process may be storing
// into the new name already, and nothing tells it from none.
TEST(ParloraImportTargets, ADictionaryMadeForNothingStaysAndIsSaid) {
  const struct {
    const char* list;
    std::vector<std::string> options;
    const char* input;
  } cases[] = {
      {"Haus@@@house\n", {}, "click 2\n"},
      {"Haus@@@house\n", {}, "escape\n"},
      {"@@@\n@@@\n", {"--run"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const ParloraRunner parlora;
    std::ofstream(parlora.Path("list.txt")) << c.list;
    std::vector<std::string> args = {"import", "list.txt", "--dict", "new.de", "--player"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult run = parlora.Run(args, c.input);
    const bool said =
        run.err.find("the new dictionary \"new.de\" stays, empty") != std::string::npos;
    EXPECT_EQ(said, std::filesystem::exists(parlora.Path("new.de"))) << run.err;
  }
  // A dictionary that existed is kept, entries and all.
  const ParloraRunner parlora;
  const std::string mine = parloratest::ImportIntoMine(parlora, "Tisch@@@table\n");
  ASSERT_FALSE(mine.empty());
  std::ofstream(parlora.Path("list.txt")) << "Haus@@@house\n";
  parlora.Run({"import", "list.txt", "--dict", mine, "--player"}, "click 2\n");
  EXPECT_TRUE(std::filesystem::exists(mine));
  const RunResult again = parlora.Run({"import", "list.txt", "--dict", mine, "--run"});
  EXPECT_EQ(again.status, 0) << again.err;
}

// A dictionary the user may not write, and a folder where the user may not make one, are
// named with the reason before anything is read; as root the run takes on another account,
// since root writes either.
TEST(ParloraImportTargets, WhatTheUserMayNotWriteIsNamedWithTheReason) {
  const bool root = ::geteuid() == 0;
  if (root && std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
  const ParloraRunner parlora;
  // The runs before take a dictionary of the account's own and the demo's shared memory.
  ASSERT_EQ(parlora.Run({"look", "Haus"}).status, 0);
  ASSERT_EQ(parloratest::ImportIntoMine(parlora, "Haus@@@house\n").empty(), false);
  // The account works in a folder of its own (a dictionary is used only in such a folder),
  // where root left a dictionary it may only read and a folder it may not write.
  namespace fs = std::filesystem;
  const std::string own = parlora.Path("own");
  fs::create_directory(own);
  if (root) {
    ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
  }
  fs::permissions(parlora.Path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  std::ofstream(own + "/list.txt") << "Tisch@@@table\n";
  fs::copy_file(parlora.Path("mine.de"), own + "/mine.de");
  fs::create_directory(own + "/closed");
  fs::permissions(own + "/list.txt",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(own + "/mine.de",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(own + "/closed", fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  const struct {
    const char* dict;
    const char* says;
  } cases[] = {
      {"mine.de", "cannot import into \"mine.de\": it cannot be written (Permission denied)"},
      {"closed/d.lxd", "cannot make the dictionary \"closed/d.lxd\": Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dict);
    const std::string command =
        "cd '" + own + "' && env XDG_CONFIG_HOME=config " +
        (root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") + PARLORA_PROGRAM +
        " --user-dict other.lxd import list.txt --dict " + c.dict + " --run 2>&1";
    FILE* run = ::popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, run) != nullptr) out += buffer;
    const int status = ::pclose(run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(out.find("too long to store"), std::string::npos) << out;
  }
  EXPECT_TRUE(fs::is_empty(own + "/closed"));
}

// The log's default name is the dictionary file's own name with ".prt", in its folder: a dot
// in a folder's name is no extension (a pair whose dictionary files have none, such as
// German-Spanish), and a person's file beside that folder stays.
TEST(ParloraImportTargets, TheDefaultLogIsNamedAfterTheDictionaryFileInItsFolder) {
  const struct {
    const char* pair;
    const char* dict;
    const char* log;
    const char* untouched;  // a person's file a cut at the wrong dot would replace
  } cases[] = {
      {"de-es", "work.v2/fr", "work.v2/fr.prt", "work.prt"},
      {"de-es", "./a.b/c.d/e", "a.b/c.d/e.prt", "a.b/c.prt"},
      {"de-es", "work.v2/fr.x", "work.v2/fr.prt", "work.prt"},
      {"de-en", "work.v2/fr", "work.v2/fr.prt", "work.prt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pair) + " " + c.dict);
    const ParloraRunner parlora;
    std::filesystem::create_directories(parlora.Path("work.v2"));
    std::filesystem::create_directories(parlora.Path("a.b/c.d"));
    std::filesystem::create_directories(parlora.Path("own"));
    std::ofstream(parlora.Path("list.txt")) << "Haus@@@house@@@n\n";
    std::ofstream(parlora.Path(c.untouched)) << "the person's own\n";
    const RunResult run =
        parlora.RunDefault({"--pair", c.pair, "--user-dict", parlora.Path("own/user.lxd"), "import",
                            "list.txt", "--dict", c.dict, "--run"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(parloratest::ReadFile(parlora.Path(c.untouched)), "the person's own\n");
    EXPECT_TRUE(std::filesystem::exists(parlora.Path(c.log))) << run.out << run.err;
  }
}

// A new dictionary in a folder others may write (a shared one such as /tmp) is refused before
// the dialog with the place's cause, as an existing one there is: the dialog's Create would
// say only that it failed, and the run that no line was read.
TEST(ParloraImportTargets, ANewDictionaryInASharedFolderIsRefusedWithThePlacesCause) {
  const ParloraRunner parlora;
  std::filesystem::create_directories(parlora.Path("shared"));
  std::filesystem::permissions(parlora.Path("shared"), std::filesystem::perms::all |
                                                           std::filesystem::perms::sticky_bit);
  std::ofstream(parlora.Path("list.txt")) << "Haus@@@house@@@n\n";
  for (const char* dict : {"shared/new.de", "shared/new"}) {
    SCOPED_TRACE(dict);
    const RunResult run = parlora.Run({"import", "list.txt", "--dict", dict, "--run"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("parlora: cannot make the dictionary \"" + std::string(dict) +
                           "\": the folder"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("may be written by other users"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("no line was read"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Error creating dictionary"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(parlora.Path("shared")));
  }
}

}  // namespace
