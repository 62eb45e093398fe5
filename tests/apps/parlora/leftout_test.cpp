// Entries an export of the whole dictionary cannot write are named and fail the run: an
// entry that does not load, in the spelling export and in the XML export, and a row of the
// lemma index the walk cannot take, in every export and in a merge, which go on past it;
// and the active dictionary reached through a second name is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "parlorarun.h"
#include "says.h"
#include "plainreader.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

using parloratest::Says;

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
  EXPECT_TRUE(Says(dic.err, "  the entry of \"Ha\x01us\" is damaged")) << dic.err;
  EXPECT_EQ(ReadFile(parlora.Path("out.dic")), "tree\nhouse\n");

  const RunResult xml =
      parlora.Run({"--user-dict", dictionary, "export", "--xml", parlora.Path("out.xml")});
  EXPECT_EQ(xml.status, 1) << xml.out;
  EXPECT_TRUE(Says(xml.err, "  the entry of \"Ha\x01us\" is damaged")) << xml.err;
  EXPECT_TRUE(Says(ReadFile(parlora.Path("out.xml")), "<sourcelemma>Haus</sourcelemma>"));
}

// A row of the lemma index that the engine's walk cannot take, as SQL on the dictionary file:
// Birne's, between Baum and the entries after it.
struct DamagedRow {
  const char* name;
  const char* sql;
};
void PrintTo(const DamagedRow& row, std::ostream* out) { *out << row.name; }

const DamagedRow kDamagedRows[] = {
    {"a line feed for the separator",
     "UPDATE lemma SET idx = idx || x'0A' || idx WHERE CAST(headword AS BLOB) = "
     "CAST('Birne' AS BLOB)"},
    {"a NUL for the separator",
     "UPDATE lemma SET idx = idx || x'00' || idx WHERE CAST(headword AS BLOB) = "
     "CAST('Birne' AS BLOB)"},
    {"an index of 2048 bytes",
     "UPDATE lemma SET idx = CAST(CAST(idx AS TEXT) || char(2) || "
     "substr(printf('%.3000c', '1'), 1, 2047 - length(idx)) AS BLOB) "
     "WHERE CAST(headword AS BLOB) = CAST('Birne' AS BLOB)"},
    {"an index longer than any buffer",
     "UPDATE lemma SET idx = CAST('birne' || char(1) || printf('%.3000c', '1') AS BLOB) "
     "WHERE CAST(headword AS BLOB) = CAST('Birne' AS BLOB)"},
    {"a headword of 1100 bytes",
     "UPDATE lemma SET headword = 'Birne' || printf('%.1095c', 'e') WHERE CAST(headword AS BLOB) "
     "= CAST('Birne' AS BLOB)"},
};

// The entries after Birne, each translated by its own word.
std::vector<std::pair<std::string, std::string>> LaterEntries() {
  std::vector<std::pair<std::string, std::string>> entries = {{"Haus", "house"}};
  for (char c = 'a'; c <= 'z'; ++c)
    entries.push_back({std::string("Zelt") + c, std::string("tent") + c});
  return entries;
}

// A dictionary of Baum, Birne and the later entries, Birne's row damaged as row says.
std::string DictionaryWithADamagedRow(const ParloraRunner& parlora, const DamagedRow& row) {
  std::string lines = "Baum@@@tree@@@n\nBirne@@@pear@@@n\n";
  for (const auto& [headword, translation] : LaterEntries())
    lines += headword + "@@@" + translation + "@@@n\n";
  EXPECT_EQ(parloratest::ImportIntoMine(parlora, lines), parlora.Path("mine.de"));
  const std::string dictionary = parlora.Path("mine.de");
  EXPECT_EQ(parloratest::ExecOnDictionaryFile(dictionary, row.sql), "");
  return dictionary;
}

class ParloraDamagedIndexRow : public ::testing::TestWithParam<DamagedRow> {};

// One damaged row leaves out its own entry only: every export of the whole dictionary and a
// merge out of it step over the row, name it as damaged and fail the run, and every entry
// after it is in the file or the merge's target.
TEST_P(ParloraDamagedIndexRow, EveryExportAndMergeStepsOverItNamesItAndGoesOn) {
  const ParloraRunner parlora;
  const std::string dictionary = DictionaryWithADamagedRow(parlora, GetParam());
  const std::vector<std::string> before = parloratest::StoredRows(dictionary);
  for (const char* option : {"--xml", "--dic", "--wordlist"}) {
    SCOPED_TRACE(option);
    const std::string target = parlora.Path(std::string("out") + option);
    const RunResult run = parlora.Run({"--user-dict", dictionary, "export", option, target});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Says(run.err, "  the entry of \"Birne")) << run.err;
    EXPECT_TRUE(Says(run.err, "\" is damaged: part of it could not be read")) << run.err;
    EXPECT_FALSE(Says(run.err, "could not be read (a damaged index")) << run.err;
    const std::string written = ReadFile(target);
    EXPECT_TRUE(Says(written, "tree")) << written;
    EXPECT_FALSE(Says(written, "pear")) << written;
    for (const auto& [headword, translation] : LaterEntries())
      EXPECT_TRUE(Says(written, translation)) << headword << "\n" << written;
  }
  // The readers of the one word, given the name the walks hand the row out by (a headword
  // too long for the buffers cut to their size): each names the entry damaged, in the words
  // every reader uses, and stores nothing.
  const std::string name = std::string(GetParam().name).find("1100") != std::string::npos
                               ? "Birne" + std::string(1023 - 5, 'e')
                               : std::string("Birne");
  for (const std::vector<std::string>& reader :
       {std::vector<std::string>{"look", name}, std::vector<std::string>{"xml", name},
        std::vector<std::string>{"words", name}, std::vector<std::string>{"edit", name}}) {
    SCOPED_TRACE(reader[0]);
    std::vector<std::string> args = {"--user-dict", dictionary};
    args.insert(args.end(), reader.begin(), reader.end());
    const RunResult run = parlora.Run(args, "escape\n");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(
        Says(run.err, "the entry of \"" + name + "\" is damaged: part of it could not be read\n"))
        << run.err;
    EXPECT_FALSE(Says(run.err, "no dictionary holds")) << run.err;
    EXPECT_FALSE(Says(run.err, "engine result")) << run.err;
  }
  EXPECT_EQ(parloratest::StoredRows(dictionary), before);
  {
    SCOPED_TRACE("list");
    // The headword list walks the index as well: it lists the row by its name, names it as
    // damaged, and goes on to the entries after it.
    const RunResult run =
        parlora.Run({"--user-dict", dictionary, "list", "Bir", "--count", "1000"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Says(run.out, "\nBirne") || run.out.rfind("Birne", 0) == 0) << run.out;
    EXPECT_TRUE(Says(run.err, "the entry of \"Birne")) << run.err;
    for (const auto& [headword, translation] : LaterEntries())
      EXPECT_TRUE(Says(run.out, headword + "\n")) << headword << "\n" << run.out;
  }
  const std::string fresh = parlora.Path("fresh.lxd");
  const RunResult merge =
      parlora.Run({"--user-dict", fresh, "merge", dictionary, "--mode", "take-source", "--run"});
  EXPECT_EQ(merge.status, 1) << merge.out << merge.err;
  EXPECT_TRUE(Says(merge.out, "  Birne")) << merge.out;
  EXPECT_TRUE(Says(merge.out, ": its entry in the source dictionary is damaged")) << merge.out;
  EXPECT_FALSE(Says(merge.err, "could not be read (a damaged index")) << merge.err;
  const std::vector<std::string> taken = parloratest::StoredHeadwords(fresh);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), "Baum"), 1);
  for (const auto& [headword, translation] : LaterEntries())
    EXPECT_EQ(std::count(taken.begin(), taken.end(), headword), 1) << headword;
  EXPECT_EQ(parloratest::StoredRows(dictionary), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, ParloraDamagedIndexRow, ::testing::ValuesIn(kDamagedRows),
                         [](const ::testing::TestParamInfo<DamagedRow>& info) {
                           std::string name = "r" + std::to_string(info.index) + "_";
                           for (const char* c = info.param.name; *c != '\0' && name.size() < 24;
                                ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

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
