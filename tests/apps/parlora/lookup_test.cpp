// lookup: the library's look-up window at the terminal, driven by a file of actions, as a
// person's session: search, page, show an entry, open Edit (the demo's entry is copied
// first, as parlora edit does) and cancel, close.

#include <gtest/gtest.h>

#include <string>

#include "parlorarun.h"

namespace {

using parloratest::Expected;
using parloratest::ParloraRunner;
using parloratest::RunResult;

TEST(ParloraLookupCommand, AnActionFileSearchesPagesOpensEditAndCancels) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"lookup", "Haus"}, Expected("lookup_actions.txt"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Expected("lookup_Haus.txt"));
}

// The window shows the entry of an exact match a moment after it opens; the player lets that
// moment pass before it prints, and after each action prints what changed.
TEST(ParloraLookupCommand, TheEntryShowsWithoutWaitingAndEachActionPrintsItsChanges) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"lookup", "Haus"}, "type 1322 Herbst\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t prompt = run.out.find("dialog 430> ");
  ASSERT_NE(prompt, std::string::npos) << run.out;
  EXPECT_NE(run.out.substr(0, prompt).find("[10|house|T1-2-]"), std::string::npos) << run.out;
  const std::size_t changed = run.out.find("changed:\n", prompt);
  ASSERT_NE(changed, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1322 edit \"Herbst\"", changed), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("autumn", changed), std::string::npos) << run.out;
}

TEST(ParloraLookupCommand, ModelessRunsInTheHostsLoopUntilClosed) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"lookup", "Haus", "--modeless"},
                                    "wait 100\nselect 1307 0\nwait 100\nshow\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("dialog 430 \"W\xC3\xB6rterbuch\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("house"), std::string::npos) << run.out;  // the entry was shown
  EXPECT_NE(run.out.find("Closed."), std::string::npos) << run.out;
}

TEST(ParloraLookupCommand, HelpAndTheShellKnowIt) {
  const ParloraRunner parlora;
  const RunResult help = parlora.Run({"--help"});
  EXPECT_NE(help.out.find("lookup [WORD] [--modeless]"), std::string::npos) << help.out;
  for (const char* action : {"double ID N", "rightclick ID X Y", "wait MS", "resize W H"})
    EXPECT_NE(help.out.find(action), std::string::npos) << action;
  const RunResult shell = parlora.Run({"shell"}, "lookup Baum\nclose\nquit\n");
  EXPECT_EQ(shell.status, 0) << shell.err;
  EXPECT_NE(shell.out.find("1322 edit \"Baum\""), std::string::npos) << shell.out;
}

// Edit on a word only the demo holds copies its entry into your dictionary before the entry
// dialog opens; cancelling the dialog takes the copy back, as parlora edit does, so a later
// edit asks for the copy again. Saved, the copy stays.
TEST(ParloraLookupCommand, ACancelledEditTakesTheDemosCopyBack) {
  const char kCopyQuestion[] = "message box \"Parlora\" (question)";
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved" : "cancelled");
    const ParloraRunner parlora;
    const RunResult run =
        parlora.Run({"lookup", "Herbst"}, std::string("wait 100\nclick 303\nyes\n") +
                                              (save ? "click 1\nyes\n" : "escape\n") + "close\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.out.find(kCopyQuestion), std::string::npos) << run.out;
    const RunResult again = parlora.Run({"edit", "Herbst"}, "no\n");
    EXPECT_EQ(again.out.find(kCopyQuestion) == std::string::npos, save) << again.out;
  }
}

}  // namespace
