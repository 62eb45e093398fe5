// Two parlora processes on one user dictionary: an edit that waits at its prompt keeps
// nobody else waiting, a second editor of the same entry is told at once, and the first
// editor's save goes through.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
    EXPECT_TRUE(editor.Type("escape"));
    editor.CloseInput();
    EXPECT_EQ(editor.Finish(), 0) << editor.Output();
  }
}

// The demo copy an edit makes before its dialog opens is stored on its own: the open
// dialog holds its entry's lock only, so another process imports other headwords into the
// same dictionary and a third saves another entry while it waits; cancelled, the copy is
// taken back.
TEST(TwoProcesses, AnOpenEntryDialogKeepsNoOtherWriterOut) {
  ParloraRunner runner;
  Interactive editor(runner, {"edit", "Herbst"});
  ASSERT_TRUE(editor.Started());
  editor.Type("yes");
  ASSERT_TRUE(editor.AwaitOutput(kPrompt)) << editor.Output();

  // Another process (its own user dictionary) imports headwords nobody edits into this one.
  const std::string list = runner.Path("list.txt");
  {
    std::ofstream out(list, std::ios::binary);
    for (const char* word : {"Blatt", "Ast", "Zweig"}) out << word << "@@@leaf@@@n@@@@@@@@@\n";
  }
  const RunResult imported =
      runner.RunDefault({"import", list, "--dict", runner.Path("user.lxd"), "--run"});
  EXPECT_EQ(imported.status, 0) << imported.out << imported.err;
  EXPECT_EQ(imported.out.find("locked"), std::string::npos) << imported.out;
  for (const char* word : {"Blatt", "Ast", "Zweig"}) {
    const RunResult look = runner.Run({"look", word});
    EXPECT_EQ(look.status, 0) << word << ": " << look.err;
    EXPECT_NE(look.out.find("leaf"), std::string::npos) << word << ": " << look.out;
  }
  // A third saves another entry.
  const RunResult other = runner.Run({"edit", "Haus"}, "yes\nclick 1\n");
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_NE(other.out.find("Saved."), std::string::npos) << other.out << other.err;

  editor.Type("escape");
  editor.CloseInput();
  EXPECT_EQ(editor.Finish(), 0) << editor.Output();
  EXPECT_NE(editor.Output().find("Nothing saved."), std::string::npos) << editor.Output();
  const RunResult after = runner.Run({"edit", "Herbst"}, "no\n");
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_NE(after.out.find("steht nur im Demo-W\xC3\xB6rterbuch"), std::string::npos) << after.out;
  for (const char* word : {"Blatt", "Ast", "Zweig", "Haus"})
    EXPECT_EQ(runner.Run({"look", word}).status, 0) << word;
}

// A subject area added in the translation dialog is stored at once, beside what another
// process saves while the dialog stays open; the entry saved after it keeps both.
TEST(TwoProcesses, AnAreaAddedInAnOpenDialogAndAnotherProcesssSaveAreBothKept) {
  ParloraRunner runner;
  Interactive editor(runner, {"edit", "Herbst"});
  ASSERT_TRUE(editor.Started());
  editor.Type("yes");
  ASSERT_TRUE(editor.AwaitOutput(kPrompt)) << editor.Output();
  editor.Type("edit 433 6");
  editor.Type("click 1327");
  editor.Type("type 1629 Botanik");
  editor.Type("click 1");
  ASSERT_TRUE(editor.AwaitOutput("\"Botanik\"")) << editor.Output();
  ASSERT_TRUE(editor.AwaitOutput("dialog 432> ")) << editor.Output();

  // Another process saves another entry meanwhile and sees the new area.
  const RunResult other = runner.Run({"edit", "Haus"}, "yes\nedit 433 6\nescape\nclick 1\n");
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_NE(other.out.find("\"Botanik\""), std::string::npos) << other.out;
  EXPECT_NE(other.out.find("Saved."), std::string::npos) << other.out << other.err;

  editor.Type("click 1");
  editor.Type("click 1");
  editor.CloseInput();
  EXPECT_EQ(editor.Finish(), 0) << editor.Output();
  EXPECT_NE(editor.Output().find("Saved."), std::string::npos) << editor.Output();

  // Both entries are the user's, and the area is still listed.
  for (const char* word : {"Herbst", "Haus"}) {
    const RunResult look = runner.Run({"look", word});
    EXPECT_EQ(look.status, 0) << word << ": " << look.err;
    EXPECT_NE(look.out.find("user.lxd"), std::string::npos) << word << ": " << look.out;
  }
  const RunResult after = runner.Run({"edit", "Herbst"}, "edit 433 6\nescape\nescape\n");
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_NE(after.out.find("\"Botanik\""), std::string::npos) << after.out;
}

}  // namespace
}  // namespace parloratest
