// Two parlora processes on one user dictionary: an edit that waits at its prompt keeps
// nobody else waiting, a second editor of the same entry is told at once, and the first
// editor's save goes through.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interactive.h"
#include "parlorarun.h"

namespace parloratest {
namespace {

constexpr char kPrompt[] = "dialog 433> ";  // the entry dialog waits for its user

TEST(TwoProcesses, AnEditWaitingForItsUserLocksOutNobodyAndStillSaves) {
  ParloraRunner runner;
  // "Herbst" is only in the demo dictionary: the edit copies it into the user's first.
  Interactive editor(runner, {"edit", "Herbst"});
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.Type("yes"));
  ASSERT_TRUE(editor.AwaitOutput(kPrompt)) << editor.Output();

  // Readers go on at once while the editor waits.
  const RunResult look = runner.Run({"look", "Wohnung"});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_NE(look.out.find("apartment"), std::string::npos) << look.out;
  const RunResult words = runner.Run({"words", "Wohnung"});
  EXPECT_EQ(words.status, 0) << words.err;
  EXPECT_NE(words.out.find("flat"), std::string::npos) << words.out;
  const RunResult xml = runner.Run({"xml", "Wohnung"});
  EXPECT_EQ(xml.status, 0) << xml.err;
  EXPECT_NE(xml.out.find("apartment"), std::string::npos);
  const RunResult exported =
      runner.Run({"export", "--dialect", "plain", "Wohnung", "--out", runner.Path("out.txt")});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(ReadFile(runner.Path("out.txt")).find("apartment"), std::string::npos);

  // A second editor of the same entry learns at once that it is taken.
  const RunResult second = runner.Run({"edit", "Herbst"}, "yes\nclick 1\n");
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("being edited by another user"), std::string::npos) << second.err;

  ASSERT_TRUE(editor.Type("click 1"));
  editor.CloseInput();
  EXPECT_EQ(editor.Finish(), 0) << editor.Output();
  EXPECT_NE(editor.Output().find("Saved."), std::string::npos) << editor.Output();

  // The copy is the user's now, and free again.
  const RunResult after = runner.Run({"edit", "Herbst"}, "escape\n");
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_NE(after.out.find("Editing \"Herbst\" in your dictionary."), std::string::npos)
      << after.out;
}

// Every export of the whole dictionary names an entry another process is editing as being
// edited, whether it leaves out one entry or all of them.
TEST(TwoProcesses, TheWholeDictionaryExportsNameTheEntryBeingEdited) {
  for (const bool onlyEntry : {true, false}) {
    SCOPED_TRACE(onlyEntry);
    ParloraRunner runner;
    const std::string made = ImportIntoMine(
        runner, onlyEntry ? "Auto@@@car@@@n\n" : "Auto@@@car@@@n\nBaum@@@tree@@@n\n");
    ASSERT_FALSE(made.empty());
    // The list's dictionary becomes the user's: the empty one made first goes, with the
    // files the engine keeps beside it.
    for (const char* suffix : {"", "-wal", "-shm", "-locks"})
      ::unlink(runner.Path(std::string("user.lxd") + suffix).c_str());
    ASSERT_EQ(::rename(made.c_str(), runner.Path("user.lxd").c_str()), 0);
    Interactive editor(runner, {"edit", "Auto"});
    ASSERT_TRUE(editor.Started());
    ASSERT_TRUE(editor.AwaitOutput(kPrompt)) << editor.Output();
    const std::vector<std::vector<std::string>> exports = {
        {"export", "--xml", runner.Path("out.xml")},
        {"export", "--wordlist", runner.Path("out.txt")},
    };
    for (const std::vector<std::string>& args : exports) {
      SCOPED_TRACE(args[1]);
      const RunResult run = runner.Run(args);
      EXPECT_EQ(run.status, 1) << run.out << run.err;
      EXPECT_NE(run.err.find("Auto is being edited by another user"), std::string::npos) << run.err;
    }
    editor.Type("escape");
    editor.CloseInput();
    EXPECT_EQ(editor.Finish(), 0) << editor.Output();
  }
}

}  // namespace
}  // namespace parloratest
