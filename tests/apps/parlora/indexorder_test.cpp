// A dictionary whose headword index was written in another order (another collation: bytes,
// capitals before small letters) hides "Haus" from a look-up of the engine's order. parlora
// says the entry is damaged wherever it meets it (a look-up, a list from any start, an
// export), and an import line of that headword is refused instead of adding a second row.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "parlorarun.h"
#include "plainreader.h"

namespace parloratest {
namespace {

// The lemma table rebuilt in byte order, with the engine's own schema text.
constexpr const char* kByteOrder =
    "CREATE TEMP TABLE keep AS SELECT headword, idx FROM lemma;"
    "DROP TABLE lemma;"
    "CREATE TABLE lemma(headword TEXT PRIMARY KEY COLLATE LEXCOLL, idx BLOB NOT NULL)"
    " WITHOUT ROWID;"
    "INSERT INTO lemma SELECT headword, idx FROM keep;";

int RowsOf(const std::string& path, const std::string& headword) {
  sqlite3* db = nullptr;
  int rows = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // The table names the collation; the count compares bytes and needs no order.
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr,
                             [](void*, int, const void*, int, const void*) { return 0; });
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM lemma WHERE CAST(headword AS BLOB) = ?", -1,
                           &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_blob(st, 1, headword.data(), static_cast<int>(headword.size()), SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) rows = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

TEST(ParloraIndexOrder, AHeadwordTheIndexHidesIsNamedDamagedAndNeverStoredTwice) {
  const ParloraRunner parlora;
  std::string lines = "Haus@@@house@@@n\n";
  for (const char* word : {"alt", "blau", "dunkel", "eng", "flach", "kalt", "lang", "nass", "rund",
                           "tief", "voll", "warm", "zart"})
    lines += std::string(word) + "@@@x" + word + "@@@adj\n";
  const std::string dict = ImportIntoMine(parlora, lines);
  ASSERT_FALSE(dict.empty());
  ASSERT_EQ(ExecOnDictionaryFile(dict, kByteOrder), "");

  // Every reader tells one story: the file's index is damaged, not an entry.
  const std::string index = "\"" + dict + "\" is damaged: its index of headwords";
  const RunResult look = parlora.Run({"--user-dict", dict, "look", "Haus"});
  EXPECT_NE(look.status, 0);
  EXPECT_NE(look.err.find(index), std::string::npos) << look.out << look.err;

  // Each reader that meets the disorder names it rather than showing a list in part: a list
  // from a start past which the index, seeking, would land after "Haus"; from the first
  // headword of all (the index's first row is "Haus", out of place); from the prefix of
  // "Haus"; from a headword of this dictionary only, the list too short to reach
  // "Haus" (the demo dictionary's headwords would stand in for it); the translations of
  // "Haus"; and the spellings near a word no dictionary holds ("did you mean" would leave
  // "Haus" out).
  const std::vector<std::vector<std::string>> readers = {{"list", "g", "--count", "1000"},
                                                         {"list", "Hb", "--count", "1000"},
                                                         {"list", "--count", "1000"},
                                                         {"list", "H", "--count", "1000"},
                                                         {"list", "blau", "--count", "3"},
                                                         {"list", "eng", "--count", "2"},
                                                         {"words", "Haus"},
                                                         {"look", "Hous"},
                                                         {"look", "Haus", "Hous"}};
  for (const std::vector<std::string>& reader : readers) {
    std::vector<std::string> args = {"--user-dict", dict};
    args.insert(args.end(), reader.begin(), reader.end());
    const RunResult read = parlora.Run(args);
    const std::string what = testing::PrintToString(reader);
    EXPECT_NE(read.status, 0) << what << read.out << read.err;
    EXPECT_NE(read.err.find(index), std::string::npos) << what << read.out << read.err;
    EXPECT_EQ(read.err.find("entry of"), std::string::npos) << what << read.out << read.err;
  }

  std::ofstream(parlora.Path("more.txt"), std::ios::binary) << "Haus@@@building@@@n\n";
  const RunResult import =
      parlora.Run({"import", parlora.Path("more.txt"), "--dict", parlora.Path("mine"), "--run"});
  EXPECT_NE(import.status, 0);
  EXPECT_NE((import.out + import.err).find(index), std::string::npos) << import.out << import.err;
  EXPECT_EQ(RowsOf(dict, "Haus"), 1);

  const RunResult exported =
      parlora.Run({"--user-dict", dict, "export", "--wordlist", parlora.Path("words.txt")});
  EXPECT_NE(exported.status, 0);
  // The file's index is named, not "alt", the sound entry where the walk met the disorder.
  EXPECT_NE(exported.err.find("\"" + dict + "\" is damaged: its index of headwords"),
            std::string::npos)
      << exported.err;
  EXPECT_EQ(exported.err.find("\"alt\" is damaged"), std::string::npos) << exported.err;
  EXPECT_EQ(exported.err.find("\"\" is damaged"), std::string::npos) << exported.err;
}

// Every export of a dictionary whose index stands in another order, and a merge out of it,
// names the file's index (not a sound entry where the walk met it) and fails; an export
// leaves an earlier export at its target as it was, and the merge takes nothing the index
// hides as if it were all.
TEST(ParloraIndexOrder, EveryExportAndMergeNamesTheFilesIndex) {
  const ParloraRunner parlora;
  std::string lines = "Haus@@@house@@@n\nArzt@@@doctor@@@n\n";
  for (const char* word : {"alt", "blau", "dunkel", "eng", "flach", "kalt"})
    lines += std::string(word) + "@@@x" + word + "@@@adj\n";
  const std::string dict = ImportIntoMine(parlora, lines);
  ASSERT_FALSE(dict.empty());
  // The earlier exports, made while the index was in order.
  const struct Export {
    const char* name;
    std::vector<std::string> args;  // after --user-dict
    const char* file;               // the target, or "" for standard output
  } exports[] = {
      {"--dic", {"export", "--dic", parlora.Path("o.dic")}, "o.dic"},
      {"--xml", {"export", "--xml", parlora.Path("o.xml")}, "o.xml"},
      {"--wordlist", {"export", "--wordlist", parlora.Path("o.txt")}, "o.txt"},
      {"--dialect plain",
       {"export", "--dialect", "plain", "Haus", "--out", parlora.Path("o.p")},
       ""},
      {"--dialect tei", {"export", "--dialect", "tei", "Haus", "--out", parlora.Path("o.t")}, ""},
  };
  for (const Export& e : exports) {
    if (e.file[0] == '\0') continue;
    std::vector<std::string> args = {"--user-dict", dict};
    args.insert(args.end(), e.args.begin(), e.args.end());
    ASSERT_EQ(parlora.Run(args).status, 0) << e.name;
  }
  ASSERT_EQ(ExecOnDictionaryFile(dict, kByteOrder), "");
  const std::string index = "\"" + dict + "\" is damaged: its index of headwords";
  for (const Export& e : exports) {
    SCOPED_TRACE(e.name);
    const std::string before = e.file[0] != '\0' ? ReadFile(parlora.Path(e.file)) : "";
    std::vector<std::string> args = {"--user-dict", dict};
    args.insert(args.end(), e.args.begin(), e.args.end());
    const RunResult run = parlora.Run(args);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(index), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("entry of"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Exported your dictionary"), std::string::npos) << run.out;
    if (e.file[0] != '\0') {
      EXPECT_FALSE(before.empty());
      EXPECT_TRUE(ReadFile(parlora.Path(e.file)) == before) << "the earlier export changed";
    }
  }
  {
    SCOPED_TRACE("a merge out of it");
    const std::string fresh = parlora.Path("fresh.lxd");
    const RunResult run =
        parlora.Run({"--user-dict", fresh, "merge", dict, "--mode", "take-source", "--run"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(index), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("Arzt: its entry in the source dictionary is damaged"),
              std::string::npos)
        << run.out;
  }
}

// Damage to a dictionary file as a whole, done by hand with SQLite's own shell: every command
// that meets it names the file and what in it (not an entry, not "no dictionary", not an
// engine number), fails, and leaves the file as it was. A command that reads nothing of what
// is damaged (the headword list, beside a table of descriptions) goes on.
struct FileDamage {
  const char* name;
  std::string sql;
  const char* named;     // what in the file is named after "is damaged: "
  bool inIndex = false;  // the damage lies in the index of headwords, which every command reads
};
void PrintTo(const FileDamage& damage, std::ostream* out) { *out << damage.name; }

// The root pages of two objects of the schema exchanged, as a hand does it in SQLite's shell.
std::string RootPagesExchanged(const std::string& a, const std::string& b) {
  const std::string both = "('" + a + "', '" + b + "')";
  return "CREATE TEMP TABLE roots AS SELECT name, rootpage FROM sqlite_master WHERE name IN " +
         both +
         ";"
         "PRAGMA writable_schema = ON;"
         "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM roots"
         " WHERE roots.name <> sqlite_master.name) WHERE name IN " +
         both + ";PRAGMA writable_schema = OFF;";
}

const FileDamage kFileDamages[] = {
    {"the index in another order", kByteOrder, "its index of headwords stands in another order",
     true},
    {"the spelling table emptied and the index in another order",
     std::string("DELETE FROM spelling;") + kByteOrder,
     "its index of headwords stands in another order", true},
    {"the root pages of the two tables of descriptions exchanged",
     RootPagesExchanged("sdesc", "tdesc"), "its tables \"sdesc\" and \"tdesc\" do not read"},
    // Tables of the same kind: SQLite reads each as the other without an error, and the
    // descriptions read as absent (the other table is empty).
    {"the root pages of the descriptions of translations and the subject areas exchanged",
     RootPagesExchanged("tdesc", "sg"), "its table \"sg\" does not read as that table"},
    {"the root pages of the descriptions of senses and the target index exchanged",
     RootPagesExchanged("sdesc", "target"), "its table \"target\" does not read as that table"},
    // The index of headwords exchanged with a table of its kind: it reads the other's rows,
    // or none where that one was empty, and every seek would miss each headword.
    {"the root pages of the index of headwords and the target index exchanged",
     RootPagesExchanged("lemma", "target"), "\"lemma\"", true},
    {"the root pages of the index of headwords and the source parts exchanged",
     RootPagesExchanged("lemma", "source"), "\"lemma\"", true},
    {"the root pages of the index of headwords and the word forms exchanged",
     RootPagesExchanged("lemma", "forms"), "\"lemma\"", true},
    {"the root pages of the index of headwords and the number table exchanged",
     RootPagesExchanged("lemma", "tnum"), "\"lemma\"", true},
    // The tables the open reads first: refused at the open, named as the others are.
    {"the root pages of the format rows and the system record exchanged",
     RootPagesExchanged("lexmeta", "sysrec"), "its tables \"lexmeta\" and \"sysrec\" do not read",
     true},
    {"the root pages of the format rows and the translations exchanged",
     RootPagesExchanged("lexmeta", "transfer"), "\"lexmeta\"", true},
    // The subject areas were empty: the system record is theirs now.
    {"the root pages of the system record and the subject areas exchanged",
     RootPagesExchanged("sysrec", "sg"), "its table \"sg\" does not read", true},
    {"a view in place of the table of translations",
     "ALTER TABLE transfer RENAME TO kept; CREATE VIEW transfer AS SELECT * FROM kept",
     "a view \"transfer\" in place of the table this program made"},
};

class ParloraFileDamage : public ::testing::TestWithParam<FileDamage> {};

TEST_P(ParloraFileDamage, EveryCommandNamesTheFileAndWhatInIt) {
  const FileDamage& damage = GetParam();
  const ParloraRunner parlora;
  std::string lines = "Haus@@@house@@@n@@@@@@Gebaeude@@@building\nArzt@@@doctor@@@n\n";
  for (const char* word : {"alt", "blau", "dunkel", "eng", "flach", "kalt"})
    lines += std::string(word) + "@@@x" + word + "@@@adj\n";
  const std::string dict = ImportIntoMine(parlora, lines);
  ASSERT_FALSE(dict.empty());
  std::ofstream(parlora.Path("more.txt"), std::ios::binary)
      << "Zwirbel@@@twirl@@@n\nHaus@@@building@@@n\n";
  ASSERT_EQ(ExecOnDictionaryFile(dict, damage.sql), "");
  const std::string before = ReadFile(dict);
  const std::string file = "\"" + dict + "\"";
  struct Command {
    std::vector<std::string> args;
    std::string input;
    bool readsIndexOnly = false;  // the headwords and their spellings
  };
  std::vector<Command> commands = {
      {{"--user-dict", dict, "look", "Haus"}, "", false},
      {{"--user-dict", dict, "look", "Hous"}, "", true},
      {{"--user-dict", dict, "words", "Haus"}, "", false},
      {{"--user-dict", dict, "xml", "Haus"}, "", false},
      {{"--user-dict", dict, "list", "--count", "1000"}, "", true},
      {{"--user-dict", dict, "list", "Haus", "--count", "2"}, "", true},
      {{"--user-dict", dict, "edit", "Haus"}, "escape\n", false},
      {{"--user-dict", dict, "export", "--xml", parlora.Path("o.xml")}, "", false},
      {{"--user-dict", dict, "export", "--dic", parlora.Path("o.dic")}, "", false},
      {{"--user-dict", dict, "export", "--dialect", "plain", "Haus", "--out", parlora.Path("o.p")},
       "",
       false},
      {{"--user-dict", parlora.Path("fresh.lxd"), "merge", dict, "--mode", "take-source", "--run"},
       "",
       false},
      {{"import", parlora.Path("more.txt"), "--dict", dict, "--run"}, "", false},
  };
  // The copy of an entry only the demo dictionary holds goes into the file: refused for it.
  if (damage.inIndex) commands.push_back({{"--user-dict", dict, "edit", "Herbst"}, "yes\n", false});
  for (const Command& command : commands) {
    SCOPED_TRACE(testing::PrintToString(command.args));
    const RunResult run = parlora.Run(command.args, command.input);
    const std::string said = run.out + run.err;
    EXPECT_TRUE(ReadFile(dict) == before) << "the file changed";
    if (command.readsIndexOnly && !damage.inIndex) continue;
    EXPECT_NE(run.status, 0) << said;
    EXPECT_NE(said.find(file), std::string::npos) << said;
    EXPECT_NE(said.find(damage.named), std::string::npos) << said;
    for (const char* never : {"entry of", "not a dictionary", "engine result 106", "is damaged (",
                              "Lines not stored", "no line was read"})
      EXPECT_EQ(said.find(never), std::string::npos) << never << "\n" << said;
  }
  const std::vector<std::string> taken = StoredHeadwords(parlora.Path("fresh.lxd"));
  EXPECT_EQ(std::count(taken.begin(), taken.end(), "Haus"), 0);
}

// Every two of the engine's tables of one kind (keyed by a row number; keyed by their
// columns, with the one index SQLite makes for a key) with their root pages exchanged: a look-up
// of an entry with both kinds of description either shows what the sound file shows (two
// empty tables exchanged change nothing) or fails naming the file damaged, and leaves the
// file as it was. Not told: two of the three tables the engine keeps alike (a blob under a blob
// key; their texts are the callers', and a row of one reads as a damaged row of the other).
TEST(ParloraTablesExchanged, EveryPairOfOneKindIsNamedOrChangesNothing) {
  const ParloraRunner parlora;
  std::string lines = "Haus@@@house@@@n@@@@@@Gebaeude@@@building\nArzt@@@doctor@@@n\n";
  for (const char* word : {"alt", "blau", "dunkel"})
    lines += std::string(word) + "@@@x" + word + "@@@adj\n";
  const std::string dict = ImportIntoMine(parlora, lines);
  ASSERT_FALSE(dict.empty());
  const std::string sound = ReadFile(dict);
  const RunResult told = parlora.Run({"--user-dict", dict, "look", "Haus"});
  ASSERT_EQ(told.status, 0) << told.err;
  ASSERT_NE(told.out.find("building"), std::string::npos) << told.out;
  ASSERT_NE(told.out.find("Gebaeude"), std::string::npos) << told.out;
  const std::vector<std::vector<std::string>> kinds = {
      {"lexmeta", "sysrec", "transfer", "tdesc", "sg", "tnumstale"},
      {"lemma", "target", "source", "forms", "sdesc", "spelling", "tnum",
       "sqlite_autoindex_lexmeta_1"}};
  const std::vector<std::pair<std::string, std::string>> notTold = {{"target", "source"},
                                                                    {"source", "forms"}};
  for (const std::vector<std::string>& kind : kinds) {
    for (std::size_t i = 0; i < kind.size(); ++i) {
      for (std::size_t j = i + 1; j < kind.size(); ++j) {
        const std::pair<std::string, std::string> pair(kind[i], kind[j]);
        if (std::find(notTold.begin(), notTold.end(), pair) != notTold.end()) continue;
        SCOPED_TRACE(pair.first + " and " + pair.second);
        std::ofstream(dict, std::ios::binary | std::ios::trunc) << sound;
        ASSERT_EQ(ExecOnDictionaryFile(dict, RootPagesExchanged(pair.first, pair.second)), "");
        const std::string before = ReadFile(dict);
        const RunResult run = parlora.Run({"--user-dict", dict, "look", "Haus"});
        EXPECT_TRUE(ReadFile(dict) == before) << "the file changed";
        if (run.status == 0 && run.out == told.out) continue;
        EXPECT_NE(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.err.find("\"" + dict + "\""), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("is damaged"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("entry of"), std::string::npos) << run.err;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParloraFileDamage, ::testing::ValuesIn(kFileDamages),
                         [](const ::testing::TestParamInfo<FileDamage>& info) {
                           return "d" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace parloratest
