// parlora import as a person runs it: a word list through the library's import dialog into
// a new dictionary, the progress lines on standard error, and the dialog at the terminal
// when --run is not given.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ParloraImportCommand, RunsTheListIntoANewDictionaryAndSumsUp) {
  const ParloraRunner parlora;
  Write(parlora.Path("list.txt"), "Haus;house\nBaum;tree;v\nHaus;house\nkaputt\n");
  const RunResult run = parlora.Run({"--ui", "en", "import", parlora.Path("list.txt"), "--dict",
                                     parlora.Path("neu"), "--separator", ";", "--run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("The import of the word list is complete."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("   4 rows read,\n   2 entries imported,\n   1 duplicates"),
            std::string::npos)
      << run.out;
  // Not a terminal: a line per 5 %, the last at 100 %.
  EXPECT_NE(run.err.find("4/4 100%"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(parlora.Path("neu.prt")),
            "Stored in dictionary-: Haus;house\r\nStored in dictionary-: Baum;tree;v\r\n"
            "***Duplicate found-: Haus;house\r\n***Error in word list entry-: kaputt\r\n");
  // The new dictionary is a dictionary of the German-English pair with both entries.
  const RunResult look = parlora.Run({"--user-dict", parlora.Path("neu.de"), "look", "Baum"});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_NE(look.out.find("tree"), std::string::npos) << look.out;
}

TEST(ParloraImportCommand, WithoutRunTheDialogWaitsForThePerson) {
  const ParloraRunner parlora;
  Write(parlora.Path("list.txt"), "Haus@@@house\n");
  const RunResult run = parlora.Run(
      {"import", parlora.Path("list.txt"), "--dict", parlora.Path("neu.de"), "--pos", "v"},
      "enter\nno\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("1329"), std::string::npos) << run.out;
  EXPECT_NE(ReadFile(parlora.Path("neu.prt")).find("Haus@@@house"), std::string::npos);
}

TEST(ParloraImportCommand, SubjectAreasNamedOnTheCommandLineGoToEveryLine) {
  const ParloraRunner parlora;
  Write(parlora.Path("list.txt"), "Haus@@@house\nBaum@@@tree\n");
  // A person adds "Fußball" below "Sport" in the new dictionary's tree, so that one of the
  // areas lies in a branch the tree does not open by itself.
  const RunResult add =
      parlora.Run({"import", parlora.Path("list.txt"), "--dict", parlora.Path("neu")},
                  "click 1337\nchoose 1325 Sport\nclick 1327\ntype 1629 Fu\xC3\x9F"
                  "ball\nclick 1\n"
                  "click 1\nescape\n");
  ASSERT_EQ(add.status, 0) << add.err;
  ASSERT_NE(add.out.find("\"Sport\", \"Fu\xC3\x9F"
                         "ball\""),
            std::string::npos)
      << add.out;

  // Case is ignored and a name given twice counts once.
  const RunResult run = parlora.Run({"import", parlora.Path("list.txt"), "--dict",
                                     parlora.Path("neu"), "--subject-areas",
                                     "fu\xC3\x9F"
                                     "BALL, musik ,Fu\xC3\x9F"
                                     "ball",
                                     "--run"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* word : {"Haus", "Baum"}) {
    const RunResult look = parlora.Run({"--user-dict", parlora.Path("neu.de"), "look", word});
    ASSERT_EQ(look.status, 0) << look.err;
    // Exactly the named areas: "Sport", above "Fußball", is not among them.
    EXPECT_NE(look.out.find("Substantiv Sachgebiet: Musik, Fu\xC3\x9F"
                            "ball\n"),
              std::string::npos)
        << look.out;
    EXPECT_EQ(look.out.find("Sport"), std::string::npos) << look.out;
  }
}

// An area a line names twice (in another case too) is given to its translation once: one
// the dictionary holds already, one the line makes, and the two together.
TEST(ParloraImportCommand, AnAreaALineNamesTwiceIsStoredOnce) {
  struct Case {
    const char* areas;  // the line's field
    const char* shown;  // as look shows them
  };
  const Case cases[] = {
      {"Musik,Musik,musik", "Sachgebiet: Musik\n"},
      {"Klangwelt,klangwelt, KLANGWELT", "Sachgebiet: Klangwelt\n"},
      {"Musik,Klangwelt,musik,klangwelt", "Sachgebiet: Musik, Klangwelt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.areas);
    const ParloraRunner parlora;
    Write(parlora.Path("list.txt"), std::string("Haus@@@house@@@n@@@") + c.areas + "@@@@@@\n");
    const RunResult run =
        parlora.Run({"import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
    ASSERT_EQ(run.status, 0) << run.err;
    const RunResult look = parlora.Run({"--user-dict", parlora.Path("neu.de"), "look", "Haus"});
    ASSERT_EQ(look.status, 0) << look.err;
    EXPECT_NE(look.out.find(c.shown), std::string::npos) << look.out;
  }
}

TEST(ParloraImportCommand, AnUnknownSubjectAreaImportsNothing) {
  const ParloraRunner parlora;
  Write(parlora.Path("list.txt"), "Haus@@@house\n");
  const RunResult run =
      parlora.Run({"import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"),
                   "--subject-areas", "Musik,Fussball", "--run"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no subject area is named \"Fussball\""), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(parlora.Path("neu.prt")), "");
  const RunResult look = parlora.Run({"--user-dict", parlora.Path("neu.de"), "look", "Haus"});
  EXPECT_EQ(look.out.find("neu.de"), std::string::npos) << look.out;
}

// A word list that cannot be read fails before the dialog: no dictionary, no protocol.
TEST(ParloraImportCommand, AListThatCannotBeReadImportsNothingAndLeavesNothing) {
  const ParloraRunner parlora;
  std::filesystem::create_directory(parlora.Path("folder.txt"));
  for (const char* list : {"missing.txt", "folder.txt"}) {
    const RunResult run =
        parlora.Run({"import", parlora.Path(list), "--dict", parlora.Path("neu"), "--run"});
    EXPECT_EQ(run.status, 1) << list;
    EXPECT_NE(run.err.find("cannot read the word list"), std::string::npos) << run.err;
    for (const char* left : {"neu.de", "neu.prt", "missing.prt", "folder.prt"})
      EXPECT_FALSE(std::filesystem::exists(parlora.Path(left))) << list << ": " << left;
  }
}

// A list whose protocol would be the list itself: the library refuses the protocol, the list
// stays whole and the run fails.
TEST(ParloraImportCommand, AProtocolOverTheListIsRefusedAndFailsTheRun) {
  const ParloraRunner parlora;
  Write(parlora.Path("words.prt"), "Haus@@@house\n");
  const RunResult run = parlora.Run({"--ui", "en", "import", parlora.Path("words.prt"), "--dict",
                                     parlora.Path("words"), "--run"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Error while opening log file."), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(parlora.Path("words.prt")), "Haus@@@house\n");
}

// --run --merge answers the merge question; the merge dialog that follows is the person's.
// Closed without merging (nobody there to answer it, or its Cancel), the run says that
// nothing was merged and fails; merged, it succeeds and your dictionary holds the words.
TEST(ParloraImportCommand, AMergeAskedForButNotDoneIsSaid) {
  for (const bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "merged" : "nobody answers");
    const ParloraRunner parlora;
    Write(parlora.Path("words.txt"), "Baum@@@tree@@@n\n");
    const RunResult run = parlora.Run({"import", parlora.Path("words.txt"), "--dict",
                                       parlora.Path("new.lxd"), "--run", "--merge"},
                                      answered ? "click 1\n" : "");
    EXPECT_EQ(run.status, answered ? 0 : 1) << run.out << run.err;
    EXPECT_EQ(run.err.find("nothing was merged") != std::string::npos, !answered) << run.err;
    const RunResult look = parlora.Run({"look", "Baum"});
    EXPECT_EQ(look.out.find("tree") != std::string::npos, answered) << look.out;
  }
}

TEST(ParloraImportCommand, RefusesWhatItCannotDo) {
  const ParloraRunner parlora;
  EXPECT_EQ(parlora.Run({"import", "x.txt", "--run"}).status, 2);
  EXPECT_EQ(parlora.Run({"import", "x.txt", "--merge"}).status, 2);
  EXPECT_EQ(parlora.Run({"import", "x.txt", "--pos", "noun"}).status, 2);
  EXPECT_EQ(parlora.Run({"import"}).status, 2);
  // The areas go into the target's tree: no target, no areas; no empty names; the tree
  // takes at most 13.
  EXPECT_EQ(parlora.Run({"import", "x.txt", "--subject-areas", "Musik"}).status, 2);
  EXPECT_EQ(
      parlora.Run({"import", "x.txt", "--dict", "d", "--subject-areas", "Musik,,Sport"}).status, 2);
  EXPECT_EQ(
      parlora
          .Run({"import", "x.txt", "--dict", "d", "--subject-areas", "a,b,c,d,e,f,g,h,i,j,k,l,m,n"})
          .status,
      2);
}

}  // namespace
