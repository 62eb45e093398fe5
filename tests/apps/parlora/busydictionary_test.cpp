// A store that waits on the dictionary while another program writes it says so: the import
// logs its line as not stored because the dictionary was busy, not as an entry another user
// edits, the entry dialog's Save says the same and stores once retried after the other
// program is done, and so does a merge for the headwords it could not store. The other
// program is this test's own SQLite connection holding a write transaction; parlora runs
// as a process of its own. A Save that renames an entry onto a headword another user has
// open says that the entry is being edited, not that saving failed.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "answeringsession.h"
#include "parlorarun.h"
#include "plainwriter.h"

namespace parloratest {
namespace {

constexpr char kBusyLog[] = "*** W\xf6rterbuch durch das Schreiben eines anderen Programms belegt";

TEST(BusyDictionary, AnImportLineThatWaitedOnAnotherProgramsWriteIsLoggedAsBusy) {
  ParloraRunner runner;
  const std::string dict = ImportIntoMine(runner, "Alt@@@old@@@n@@@@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  // One line naming an area (made inside the line's write) and one naming none.
  std::ofstream(runner.Path("busy.txt"), std::ios::binary)
      << "Neu@@@new@@@n@@@Musik@@@@@@\nAuch@@@also@@@n@@@@@@@@@\n";
  HeldWrite other(dict);
  ASSERT_TRUE(other.Held());
  const RunResult run =
      runner.Run({"import", runner.Path("busy.txt"), "--dict", runner.Path("mine"), "--protocol",
                  runner.Path("busy.prt"), "--run"});
  other.Release();
  const std::string protocol = ReadFile(runner.Path("busy.prt"));
  for (const char* line : {"Neu@@@new", "Auch@@@also"}) {
    EXPECT_NE(protocol.find(std::string(kBusyLog) + ": " + line), std::string::npos) << protocol;
  }
  EXPECT_EQ(protocol.find("Bearbeitung durch anderen Anwender"), std::string::npos) << protocol;
  EXPECT_NE(run.out.find("busy with another program's write"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("locked by another user"), std::string::npos) << run.out;
}

TEST(BusyDictionary, ASaveThatWaitedOnAnotherProgramsWriteSaysSoAndStoresWhenRetried) {
  ParloraRunner runner;
  const std::string dict = ImportIntoMine(runner, "Alt@@@old@@@n@@@@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  AnsweringSession edit({"--user-dict", dict, "edit", "Alt"}, runner.Path(), runner.Path("config"));
  ASSERT_TRUE(edit.At(kEntryPrompt)) << edit.Output();
  ASSERT_EQ(edit.Act("edit 433 6"), kTranslationPrompt) << edit.Output();
  ASSERT_EQ(edit.Act("type 1449 older"), kTranslationPrompt) << edit.Output();
  ASSERT_EQ(edit.Act("click 1"), kEntryPrompt) << edit.Output();

  HeldWrite other(dict);
  ASSERT_TRUE(other.Held());
  // The box is answered by hand here: the other program is done before the retry.
  Interactive& run = edit.Process();
  ASSERT_TRUE(run.Type("click 1"));
  ASSERT_EQ(run.AwaitPrompt(), "answer> ") << run.Output();
  const std::size_t box = run.Output().rfind("message box");
  EXPECT_NE(run.Output().find("von einem anderen Programm geschrieben", box), std::string::npos)
      << run.Output();
  EXPECT_EQ(run.Output().find("Fehler beim Speichern", box), std::string::npos) << run.Output();
  other.Release();
  ASSERT_TRUE(run.Type("retry"));
  EXPECT_EQ(edit.Finish(), 0) << edit.Output();
  EXPECT_NE(edit.Output().find("Saved."), std::string::npos) << edit.Output();
  const RunResult look = runner.Run({"--user-dict", dict, "look", "Alt"});
  EXPECT_NE(look.out.find("older"), std::string::npos) << look.out;
}

TEST(BusyDictionary, AMergeThatWaitedOnAnotherProgramsWriteSaysSo) {
  ParloraRunner runner;
  const std::string dict = ImportIntoMine(runner, "Alt@@@old@@@n@@@@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  std::ofstream(runner.Path("other.txt"), std::ios::binary) << "Mg@@@merged@@@n@@@@@@@@@\n";
  const RunResult made =
      runner.Run({"import", runner.Path("other.txt"), "--dict", runner.Path("other"), "--run"});
  ASSERT_EQ(made.status, 0) << made.err;
  HeldWrite other(dict);
  ASSERT_TRUE(other.Held());
  const RunResult run =
      runner.Run({"--user-dict", dict, "merge", runner.Path("other.de"), "--run"});
  other.Release();
  EXPECT_NE(run.status, 0);
  // The box and the list of headwords left name the cause.
  EXPECT_NE(run.out.find("von einem anderen Programm geschrieben"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Mg: the dictionary was busy with another program's write"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Fehler beim Speichern"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("storing failed"), std::string::npos) << run.out;
  const RunResult look = runner.Run({"--user-dict", dict, "look", "Mg"});
  EXPECT_EQ(look.out.find("merged"), std::string::npos) << look.out;
}

TEST(BusyDictionary, ARenameOntoAnEntryAnotherUserEditsSaysItIsBeingEdited) {
  ParloraRunner runner;
  const std::string dict =
      ImportIntoMine(runner, "Haus@@@house@@@n@@@@@@@@@\nHeim@@@home@@@n@@@@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  AnsweringSession holder({"--user-dict", dict, "edit", "Heim"}, runner.Path(),
                          runner.Path("config"));
  ASSERT_TRUE(holder.At(kEntryPrompt)) << holder.Output();
  AnsweringSession rename({"--user-dict", dict, "edit", "Haus"}, runner.Path(),
                          runner.Path("config"));
  ASSERT_TRUE(rename.At(kEntryPrompt)) << rename.Output();
  rename.Act("edit 433 1");
  rename.Act("type 1415 Heim");
  rename.Act("click 1");
  if (rename.At(kEntryPrompt)) rename.Act("click 1");
  rename.EscapeTo("");
  bool named = false;
  for (const std::string& box : rename.Boxes()) {
    EXPECT_EQ(box.find("Fehler beim Speichern"), std::string::npos) << box;
    named = named || box.find("von einem anderen Anwender bearbeitet") != std::string::npos;
  }
  EXPECT_TRUE(named) << rename.Output();
  EXPECT_EQ(rename.Output().find("Saved."), std::string::npos) << rename.Output();
  holder.EscapeTo("");
  const RunResult look = runner.Run({"--user-dict", dict, "look", "Haus"});
  EXPECT_NE(look.out.find("house"), std::string::npos) << look.out;
}

// The merge's first write, the source's subject areas into yours, says so too.
TEST(BusyDictionary, AMergeWhoseAreasWaitedOnAnotherProgramsWriteSaysSo) {
  ParloraRunner runner;
  const std::string dict = ImportIntoMine(runner, "Alt@@@old@@@n@@@@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  std::ofstream(runner.Path("other.txt"), std::ios::binary) << "Mg@@@merged@@@n@@@Herkunft@@@@@@\n";
  const RunResult made =
      runner.Run({"import", runner.Path("other.txt"), "--dict", runner.Path("other"), "--run"});
  ASSERT_EQ(made.status, 0) << made.err;
  HeldWrite other(dict);
  ASSERT_TRUE(other.Held());
  const RunResult run =
      runner.Run({"--user-dict", dict, "merge", runner.Path("other.de"), "--run"});
  other.Release();
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("von einem anderen Programm geschrieben"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("the merge did not start"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace parloratest
