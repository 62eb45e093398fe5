// parlora merge and parlora export (without words) as processes: the merge dialog filled
// from the command line, the entries dialog answered from standard input, and the export
// dialog writing the whole dictionary.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/apps/parlora/parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;

std::string DemoCopy(const ParloraRunner& parlora) {
  const std::string path = parlora.Path("source.lxd");
  std::filesystem::copy_file(PARLORA_DEMO_DICTIONARY, path);
  return path;
}

TEST(ParloraMerge, TakesTheSourceIntoYourDictionaryAndExportsIt) {
  ParloraRunner parlora;
  const std::string source = DemoCopy(parlora);
  const auto merged = parlora.Run({"merge", source, "--mode", "take-source", "--run"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_NE(merged.out.find("Das Zusammenführen ist beendet."), std::string::npos) << merged.out;
  EXPECT_NE(merged.out.find("Your dictionary holds 343 entries"), std::string::npos) << merged.out;
  // It says how many it stored.
  EXPECT_NE(merged.out.find("Merged 343 entries\n"), std::string::npos) << merged.out;

  const auto dic = parlora.Run({"export", "--dic", parlora.Path("out.dic")});
  ASSERT_EQ(dic.status, 0) << dic.err;
  const std::string words = ReadFile(parlora.Path("out.dic"));
  EXPECT_EQ(words.rfind("evening\ndinner\n", 0), 0u) << words.substr(0, 200);
  const auto xml = parlora.Run({"export", "--xml", parlora.Path("out.xml")});
  ASSERT_EQ(xml.status, 0) << xml.err;
  const std::string text = ReadFile(parlora.Path("out.xml"));
  EXPECT_NE(text.find("qExport.css\"?><dict xml:lang=\"DE\">"), std::string::npos);
  EXPECT_NE(text.find("<sourcelemma>Abend</sourcelemma>"), std::string::npos);

  // The same file again, existing entries kept: nothing changes.
  const auto again = parlora.Run({"merge", source, "--mode", "keep-target", "--run"});
  EXPECT_NE(again.out.find("Your dictionary holds 343 entries"), std::string::npos);
  EXPECT_NE(again.out.find("Merged 0 entries\n"), std::string::npos) << again.out;
}

// The merge writes its settings into the options file: a --ui of one run stays out of it.
TEST(ParloraMerge, AOneRunInterfaceLanguageIsNotSavedWithTheMergeSettings) {
  ParloraRunner parlora;
  const std::string source = DemoCopy(parlora);
  const auto merged =
      parlora.Run({"--ui", "fr", "merge", source, "--mode", "take-source", "--run"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  const std::string options = ReadFile(parlora.Path("parlora.ini"));
  EXPECT_NE(options.find("MergeFileName="), std::string::npos) << options;
  EXPECT_NE(options.find("GuiLang=0"), std::string::npos) << options;
  EXPECT_NE(parlora.Run({"options"}).out.find("interface language: German"), std::string::npos);
}

TEST(ParloraMerge, TheEntriesDialogIsAnsweredAtTheTerminal) {
  ParloraRunner parlora;
  const std::string source = DemoCopy(parlora);
  // Every entry shown: take the first, then Cancel and continue later.
  const auto run = parlora.Run({"merge", source, "--mode", "all", "--run"},
                               "click 1343\nclick 1\nclick 2\nyes\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("(Eintrag 1 von 343)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Möchten Sie später fortfahren?"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Your dictionary holds 1 entries"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Merged 1 entry\n"), std::string::npos) << run.out;
}

// Standard error is no terminal here: the bar writes a line per 5 %, the last at 100 %.
TEST(ParloraMerge, MergeAndExportShowTheProgressBarToTheEnd) {
  ParloraRunner parlora;
  const std::string source = DemoCopy(parlora);
  const auto merged = parlora.Run({"merge", source, "--mode", "take-source", "--run"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_NE(merged.err.find("] 343/343 100% "), std::string::npos) << merged.err;
  EXPECT_NE(merged.err.find(" entries/s "), std::string::npos) << merged.err;
  for (const char* option : {"--xml", "--dic"}) {
    SCOPED_TRACE(option);
    const auto run = parlora.Run({"export", option, parlora.Path("out")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("] 343/343 100% "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("] 344/"), std::string::npos) << run.err;
  }
}

// A headword another session holds is left as it was and named with the reason; the run
// reports it in its exit status, while every other entry is merged.
TEST(ParloraMerge, SkippedHeadwordsAreNamedWithTheirReason) {
  ParloraRunner parlora;
  const std::string source = DemoCopy(parlora);
  ASSERT_EQ(parlora.Run({"merge", source, "--mode", "take-source", "--run"}).status, 0);
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  const std::string user = parlora.Path("user.lxd");
  ASSERT_EQ(LexAttachDictionary(other, LEX_DICT_ACTIVE, user.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(DictBeginTransaction(other, LEX_DICT_ACTIVE), 0);
  char index[LEX_MAX_INDEX] = {};
  char headword[LEX_MAX_HEADWORD] = {};
  ASSERT_EQ(DictGetLemmaIndexes(other, LEX_DICT_ACTIVE, "Abend", LEX_MODE_EXACT, index, headword),
            0);
  const auto run = parlora.Run({"merge", source, "--mode", "take-source", "--run"});
  DictAbortTransaction(other, LEX_DICT_ACTIVE);
  LexCloseSession(other);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(
      run.out.find("Skipped 1 headword, left as they were:\n  Abend: locked by another user\n"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Your dictionary holds 343 entries"), std::string::npos) << run.out;
}

// A source entry another process holds does not load: it is skipped and named, your entry
// keeps its senses (taking "nothing" would delete them), and the walk steps over it without
// a lock of its own, so the headwords after it are merged.
TEST(ParloraMerge, ASourceEntryHeldByAnotherProcessIsSkippedAndYoursKept) {
  ParloraRunner parlora;
  std::ofstream(parlora.Path("source.txt"))
      << "Abendrot@@@sunset\nGartenhaus@@@summerhouse\nZebra@@@zebra\n";
  std::ofstream(parlora.Path("mine.txt"))
      << "Gartenhaus@@@shed@@@n@@@@@@Schuppen\nGartenhaus@@@gazebo@@@n@@@@@@Pavillon\n";
  for (const char* name : {"source", "mine"}) {
    const auto made = parlora.Run({"import", parlora.Path(std::string(name) + ".txt"), "--dict",
                                   parlora.Path(std::string(name) + ".de"), "--run"},
                                  "no\n");
    ASSERT_EQ(made.status, 0) << made.err;
  }
  const std::string source = parlora.Path("source.de");
  const std::string mine = parlora.Path("mine.de");
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, LEX_DICT_ACTIVE, source.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(DictBeginTransaction(other, LEX_DICT_ACTIVE), 0);
  char index[LEX_MAX_INDEX] = {};
  ASSERT_EQ(
      DictGetLemmaIndexes(other, LEX_DICT_ACTIVE, "Gartenhaus", LEX_MODE_EXACT, index, nullptr), 0);
  const auto run =
      parlora.Run({"--user-dict", mine, "merge", source, "--mode", "take-source", "--run"});
  DictAbortTransaction(other, LEX_DICT_ACTIVE);
  LexCloseSession(other);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(
      run.out.find("Skipped 1 headword, left as they were:\n  Gartenhaus: locked by another user"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Your dictionary holds 3 entries"), std::string::npos) << run.out;
  const auto kept = parlora.Run({"--user-dict", mine, "look", "Gartenhaus"});
  EXPECT_NE(kept.out.find("shed"), std::string::npos) << kept.out;
  EXPECT_NE(kept.out.find("gazebo"), std::string::npos) << kept.out;
  EXPECT_EQ(kept.out.find("summerhouse"), std::string::npos) << kept.out;
  const auto zebra = parlora.Run({"--user-dict", mine, "look", "Zebra"});
  EXPECT_NE(zebra.out.find("zebra"), std::string::npos) << zebra.out;
}

TEST(ParloraMerge, RefusalsAreShownAndChangeNothing) {
  ParloraRunner parlora;
  const auto run = parlora.Run({"merge", parlora.Path("missing.lxd"), "--run"});
  // The merge did not start: no success.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Fehler beim Öffnen des Wörterbuchs."), std::string::npos) << run.out;
  const auto usage = parlora.Run({"merge", "--mode", "sometimes"});
  EXPECT_EQ(usage.status, 2);
  const auto empty = parlora.Run({"export", "--dic", parlora.Path("x.dic")});
  EXPECT_EQ(empty.status, 1);
  EXPECT_FALSE(std::filesystem::exists(parlora.Path("x.dic")));
  const auto both = parlora.Run({"export", "--dic", "a", "--xml", "b"});
  EXPECT_EQ(both.status, 2);
}

}  // namespace
