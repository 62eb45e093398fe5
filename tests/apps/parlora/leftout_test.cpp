// Entries an export of the whole dictionary cannot write are named and fail the run: an
// entry that does not load, in the spelling export and in the XML export, and the entries
// after a headword the walk cannot read, in every export and in a merge; and the active
// dictionary reached through a second name is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A dictionary of Baum and Haus and a row an older import could write: a headword holding
// the index's own separator, whose entry does not load. Written with SQLite itself, since
// the engine no longer takes such a headword.
std::string DictionaryWithABrokenEntry(const ParloraRunner& parlora) {
  EXPECT_EQ(parloratest::ImportIntoMine(parlora, "Baum@@@tree\nHaus@@@house\n"),
            parlora.Path("mine.de"));
  const std::string path = parlora.Path("mine.de");
  // The engine's collation orders by bytes for these plain words.
  EXPECT_EQ(parloratest::ExecOnDictionaryFile(
                path,
                "INSERT INTO lemma(headword, idx) VALUES('Ha' || char(1) || 'us', "
                "CAST('Ha' || char(1) || 'us' || char(1) || '5' AS BLOB))"),
            "");
  return path;
}

TEST(ParloraExportLeftOut, AnEntryThatDoesNotLoadIsNamedAndFailsEitherExport) {
  const ParloraRunner parlora;
  const std::string dictionary = DictionaryWithABrokenEntry(parlora);
  const RunResult dic =
      parlora.Run({"--user-dict", dictionary, "export", "--dic", parlora.Path("out.dic")});
  EXPECT_EQ(dic.status, 1) << dic.out;
  EXPECT_TRUE(Says(dic.err, "  Ha\x01us: its entry ")) << dic.err;
  EXPECT_EQ(ReadFile(parlora.Path("out.dic")), "tree\nhouse\n");

  const RunResult xml =
      parlora.Run({"--user-dict", dictionary, "export", "--xml", parlora.Path("out.xml")});
  EXPECT_EQ(xml.status, 1) << xml.out;
  EXPECT_TRUE(Says(xml.err, "  Ha\x01us: its entry ")) << xml.err;
  EXPECT_TRUE(Says(ReadFile(parlora.Path("out.xml")), "<sourcelemma>Haus</sourcelemma>"));
}

// A dictionary of Baum and Haus with a row between them that the engine's walk cannot read:
// an index longer than any reader's buffer. Written with SQLite itself.
std::string DictionaryWithAnUnreadableHeadword(const ParloraRunner& parlora) {
  EXPECT_EQ(parloratest::ImportIntoMine(parlora, "Baum@@@tree\nHaus@@@house\n"),
            parlora.Path("mine.de"));
  const std::string dictionary = parlora.Path("mine.de");
  EXPECT_EQ(parloratest::ExecOnDictionaryFile(
                dictionary,
                "INSERT INTO lemma(headword, idx) VALUES('Birne', "
                "CAST('birne' || char(1) || printf('%.3000c', '1') AS BLOB))"),
            "");
  return dictionary;
}

// A damaged row stops the engine's walk of the headwords: no export of the whole dictionary
// may pass the entries after it over in silence.
TEST(ParloraExportLeftOut, AHeadwordTheWalkCannotReadFailsEveryExportAndIsNamed) {
  const ParloraRunner parlora;
  const std::string dictionary = DictionaryWithAnUnreadableHeadword(parlora);
  for (const char* option : {"--xml", "--dic"}) {
    const RunResult run =
        parlora.Run({"--user-dict", dictionary, "export", option, parlora.Path("out")});
    EXPECT_EQ(run.status, 1) << option << run.out;
    EXPECT_TRUE(Says(run.err, "  the entries after Baum: the next headword could not be read"))
        << option << run.err;
    EXPECT_TRUE(Says(run.out, "the entries after a damaged headword are not in it")) << run.out;
    EXPECT_TRUE(Says(ReadFile(parlora.Path("out")), "tree")) << option;
  }
  const RunResult list =
      parlora.Run({"--user-dict", dictionary, "export", "--wordlist", parlora.Path("out.txt")});
  EXPECT_EQ(list.status, 1) << list.out;
  EXPECT_TRUE(Says(list.err, "  the entries after Baum: the next headword could not be read"))
      << list.err;
  EXPECT_TRUE(Says(ReadFile(parlora.Path("out.txt")), "tree"));
}

// Nor may a merge from such a dictionary: the headwords before the damaged one are merged,
// the rest named as not merged, and the run fails.
TEST(ParloraExportLeftOut, AMergeWhoseWalkCannotReadAHeadwordSaysSoAndFails) {
  const ParloraRunner parlora;
  const std::string source = DictionaryWithAnUnreadableHeadword(parlora);
  const RunResult run = parlora.Run({"--user-dict", parlora.Path("fresh.lxd"), "merge", source,
                                     "--mode", "take-source", "--run"});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_TRUE(Says(run.err, "the headwords after Baum could not be read")) << run.err;
  EXPECT_TRUE(Says(run.out, "Your dictionary holds 1 entries")) << run.out;
}

// A file of two names is not opened for writing at all: the merge into it is refused
// before the source is opened, and says why.
TEST(ParloraExportLeftOut, TheActiveDictionaryThroughAHardLinkIsNoMergeSource) {
  const ParloraRunner parlora;
  ASSERT_EQ(parloratest::ImportIntoMine(parlora, "Baum@@@tree\n"), parlora.Path("mine.de"));
  std::filesystem::create_hard_link(parlora.Path("mine.de"), parlora.Path("alias.de"));
  const std::string before = ReadFile(parlora.Path("mine.de"));
  const RunResult run = parlora.Run({"--ui", "en", "--user-dict", parlora.Path("mine.de"), "merge",
                                     parlora.Path("alias.de"), "--run"});
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(Says(run.out + run.err, "more than one name")) << run.out << run.err;
  EXPECT_TRUE(ReadFile(parlora.Path("mine.de")) == before);
}

}  // namespace
