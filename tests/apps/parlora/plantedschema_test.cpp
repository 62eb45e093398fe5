// A dictionary file from elsewhere may bring a schema of its own: a trigger that keeps the
// engine's rows out or deletes others, a view, an index. Such a file is not written (a Save, an
// import line and a merge into it are refused with the object named, and leave every row as it
// was), and is read as it stands: a look-up and a merge out of it go on.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "plainreader.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct PlantedKind {
  const char* name;
  const char* sql;
  const char* named;
};
void PrintTo(const PlantedKind& planted, std::ostream* out) { *out << planted.name; }

const PlantedKind kPlanted[] = {
    {"tnumstored keeping every text out",
     "DROP TRIGGER tnumstored; CREATE TRIGGER tnumstored BEFORE INSERT ON transfer BEGIN SELECT "
     "RAISE(IGNORE); END",
     "tnumstored"},
    {"a trigger deleting descriptions",
     "CREATE TRIGGER wipe AFTER INSERT ON transfer BEGIN DELETE FROM tdesc; DELETE FROM sdesc; "
     "END",
     "wipe"},
    {"a view", "CREATE VIEW pairs AS SELECT * FROM lemma a, lemma b", "pairs"},
    {"an extra index", "CREATE INDEX bytext ON tdesc(text)", "bytext"},
};

constexpr char kEntries[] =
    "Haus@@@house@@@n@@@@@@Gebaeude@@@building\nHaus@@@home@@@n\nBaum@@@tree@@@n\n"
    "Zaun@@@fence@@@n\n";

class ParloraPlantedSchema : public ::testing::TestWithParam<PlantedKind> {};

TEST_P(ParloraPlantedSchema, IsReadButNotWritten) {
  const PlantedKind& planted = GetParam();
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, kEntries);
  ASSERT_EQ(dict, parlora.Path("mine.de"));
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(dict, planted.sql), "");
  const std::vector<std::string> rows = parloratest::StoredRows(dict);
  const std::string cause = "\"" + std::string(planted.named) + "\"";
  {
    SCOPED_TRACE("a look-up");
    const RunResult look = parlora.Run({"--user-dict", dict, "look", "Haus"});
    EXPECT_EQ(look.status, 0) << look.out << look.err;
    EXPECT_TRUE(Holds(look.out, "house")) << look.out;
  }
  {
    SCOPED_TRACE("an untouched Save");
    const RunResult save =
        parlora.Run({"--user-dict", dict, "--ui", "en", "edit", "Haus"}, "click 1\nok\n");
    EXPECT_NE(save.status, 0) << save.out << save.err;
    EXPECT_FALSE(Holds(save.out, "Saved.")) << save.out;
    EXPECT_TRUE(Holds(save.out + save.err, cause)) << save.out << save.err;
  }
  {
    SCOPED_TRACE("an import line");
    std::ofstream(parlora.Path("more.txt"), std::ios::binary) << "Haus@@@added@@@n\n";
    const RunResult run =
        parlora.Run({"import", parlora.Path("more.txt"), "--dict", dict, "--run"});
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Holds(run.out + run.err, cause)) << run.out << run.err;
  }
  {
    SCOPED_TRACE("a merge into it");
    std::ofstream(parlora.Path("other.txt"), std::ios::binary) << "Knauf@@@knob@@@n\n";
    ASSERT_EQ(
        parlora.Run({"import", parlora.Path("other.txt"), "--dict", parlora.Path("other"), "--run"})
            .status,
        0);
    const RunResult run = parlora.Run(
        {"--user-dict", dict, "merge", parlora.Path("other.de"), "--mode", "take-source", "--run"});
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Holds(run.out + run.err, cause)) << run.out << run.err;
  }
  EXPECT_EQ(parloratest::StoredRows(dict), rows);
  {
    SCOPED_TRACE("a merge out of it");
    const std::string fresh = parlora.Path("fresh.lxd");
    const RunResult run =
        parlora.Run({"--user-dict", fresh, "merge", dict, "--mode", "take-source", "--run"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const RunResult look = parlora.Run({"--user-dict", fresh, "look", "Haus"});
    EXPECT_TRUE(Holds(look.out, "house")) << look.out << look.err;
  }
  EXPECT_EQ(parloratest::StoredRows(dict), rows);
}

// An import into a file the schema check refuses names the file and the object before the
// dialog opens it, whether --dict names the file or its name without the pair's extension
// (which the dialog's Create adds): not that the dictionary could not be opened, and not that
// no line was read.
void ExpectAnImportNamesTheFileAndTheObject(const char* sql, const std::string& says) {
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, kEntries);
  ASSERT_EQ(dict, parlora.Path("mine.de"));
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(dict, sql), "");
  const std::string before = parloratest::ReadFile(dict);
  std::ofstream(parlora.Path("more.txt"), std::ios::binary) << "Haus@@@added@@@n\n";
  for (const std::string& named : {dict, parlora.Path("mine")}) {
    SCOPED_TRACE(named);
    const RunResult run =
        parlora.Run({"import", parlora.Path("more.txt"), "--dict", named, "--run"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Holds(run.err, "cannot import into \"" + dict + "\": the dictionary file holds "))
        << run.err;
    EXPECT_TRUE(Holds(run.err, says)) << run.err;
    EXPECT_TRUE(Holds(run.err, "; nothing was imported")) << run.err;
    EXPECT_FALSE(Holds(run.out + run.err, "no line was read")) << run.out << run.err;
    EXPECT_FALSE(Holds(run.out + run.err, "ffnen des W")) << run.out << run.err;
    EXPECT_FALSE(Holds(run.out + run.err, "damaged")) << run.out << run.err;
    EXPECT_TRUE(parloratest::ReadFile(dict) == before) << "the dictionary file changed";
  }
}

TEST_P(ParloraPlantedSchema, AnImportIntoItNamesTheFileAndTheObject) {
  ExpectAnImportNamesTheFileAndTheObject(GetParam().sql,
                                         "\"" + std::string(GetParam().named) + "\"");
}

// A view in place of one of the engine's tables is named as such, before the table it hides.
TEST(ParloraPlantedSchemaView, AnImportIntoAFileWithAViewInPlaceOfATableNamesIt) {
  ExpectAnImportNamesTheFileAndTheObject(
      "ALTER TABLE transfer RENAME TO kept; CREATE VIEW transfer AS SELECT * FROM kept",
      "holds a view \"transfer\" in place of the table this program made");
}

// An extra index is named with its article.
TEST(ParloraPlantedSchemaView, AnExtraIndexIsNamedWithItsArticle) {
  ExpectAnImportNamesTheFileAndTheObject(
      "CREATE INDEX bytext ON tdesc(text)",
      "holds an index \"bytext\" that this program did not make");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParloraPlantedSchema, ::testing::ValuesIn(kPlanted),
                         [](const ::testing::TestParamInfo<PlantedKind>& info) {
                           return "p" + std::to_string(info.index);
                         });

}  // namespace
