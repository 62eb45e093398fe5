// An entry holding a record that the readers cannot take exactly (a separator inside a field, a
// translation number another record carries, a field wider than its record, ...): every
// reader names it and fails the run, and no writer stores over it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "plainreader.h"
#include "says.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

using parloratest::Says;

// Damage done to an entry behind the engine's back, as SQL on the dictionary file; "{house}",
// "{home}", "{tree}" stand for the transfer numbers of those translations.
struct DamageKind {
  const char* name;
  const char* sql;
  const char* headword = "Haus";  // the damaged entry
  // Whether other entries can still be stored: a number at the int limit leaves the file no
  // number to hand out.
  bool othersStore = true;
  // Whether the damage lies in the entry's lemma-index row. The headword list reads that row
  // of every headword it lists and judges it by the rule every reader applies to it, and
  // reads no other record of the entry (a look-up more for each listed entry would about
  // double what the list costs): it names the damage of that row only. Every other reader
  // judges the whole entry.
  bool inIndexRow = false;
};
void PrintTo(const DamageKind& damage, std::ostream* out) { *out << damage.name; }

const DamageKind kDamages[] = {
    {"a translations text with a line feed and a record behind it",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), 'house', "
     "'house' || char(10) || 'x') AS BLOB) WHERE instr(CAST(parts AS TEXT), 'house')"},
    {"a key listing its part twice",
     "UPDATE source SET parts = parts || x'02' || parts WHERE key = CAST('haus' AS BLOB)"},
    {"a translation description holding a NUL",
     "UPDATE tdesc SET text = X'6275696C64696E670020286F6C6429'"},
    {"an index naming another entry's part",
     "UPDATE lemma SET idx = idx || x'02' || (SELECT idx FROM lemma WHERE CAST(headword AS BLOB) "
     "= CAST('Baum' AS BLOB)) WHERE CAST(headword AS BLOB) = CAST('Haus' AS BLOB)"},
    {"an index whose part number is no number",
     "UPDATE lemma SET idx = CAST(replace(CAST(idx AS TEXT), char(1), char(1) || 'x') AS BLOB) "
     "WHERE CAST(headword AS BLOB) = CAST('Haus' AS BLOB)",
     "Haus", true, true},
    {"a subject-area field wider than its record holds",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), 'house''' || char(1), "
     "'house''' || char(1) || hex(zeroblob(75)) || 'Medizin') AS BLOB) "
     "WHERE instr(CAST(parts AS TEXT), 'house')"},
    {"an empty record before a translation",
     "UPDATE transfer SET parts = x'02' || parts WHERE instr(CAST(parts AS TEXT), 'house')"},
    {"a control byte in a translation",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), 'house', "
     "'ho' || char(3) || 'use') AS BLOB) WHERE instr(CAST(parts AS TEXT), 'house')"},
    {"a source record that reads as no part",
     "UPDATE source SET parts = X'FFFFFFFF7F' WHERE key = CAST('haus' AS BLOB)"},
    {"a translation carrying another entry's translation number",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), '{tree}#tree', "
     "'{house}#tree') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#tree')",
     "Baum"},
    {"two translations of one entry carrying one number",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), '{home}#home', "
     "'{house}#home') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#home')"},
    {"a translation number beyond the int range",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), '{house}#house', "
     "'99999999999#house') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#house')",
     "Haus", false},
    {"a field separator inside the quoted source lemma",
     "UPDATE source SET parts = CAST(replace(CAST(parts AS TEXT), '''haus''', "
     "'''ha' || char(1) || 'us''') AS BLOB) WHERE key = CAST('haus' AS BLOB)"},
    {"a record separator inside the quoted source lemma",
     "UPDATE source SET parts = CAST(replace(CAST(parts AS TEXT), '''haus''', "
     "'''ha' || char(2) || 'us''') AS BLOB) WHERE key = CAST('haus' AS BLOB)"},
    {"a record separator inside a translation",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), 'physician', "
     "'phy' || char(2) || 'sician') AS BLOB) WHERE instr(CAST(parts AS TEXT), 'physician')",
     "Arzt"},
    {"a translation description holding a line feed and a field separator",
     "UPDATE tdesc SET text = CAST('buil' || char(10) || 'ding' || char(1) AS BLOB)"},
    {"a sense description holding a record separator",
     "UPDATE sdesc SET text = CAST('Geb' || char(2) || 'aeude' AS BLOB)"},
    {"an index naming a key that holds nothing",
     "UPDATE lemma SET idx = CAST(replace(CAST(idx AS TEXT), 'haus' || char(1), 'hausx' || "
     "char(1)) AS BLOB) WHERE CAST(headword AS BLOB) = CAST('Haus' AS BLOB)"},
    // The list reads Haus's records too when its index is empty: the rule for that row asks
    // whether parts filed under the headword are stored.
    {"an empty index",
     "UPDATE lemma SET idx = x'' WHERE CAST(headword AS BLOB) = CAST('Haus' AS BLOB)", "Haus", true,
     true},
    {"a source part number spelt with a plus sign",
     "UPDATE source SET parts = CAST('+' AS BLOB) || parts WHERE key = CAST('haus' AS BLOB)"},
    {"a translation number spelt with a leading zero",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), '{house}#house', "
     "'0{house}#house') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#house')"},
    {"a source part type that is no number",
     "UPDATE source SET parts = CAST(replace(CAST(parts AS TEXT), '''haus''' || char(1), "
     "'''haus''' || char(1) || 'D') AS BLOB) WHERE key = CAST('haus' AS BLOB)"},
    {"a translation whose target text no longer gives its lemma",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), '''house''' || char(1), "
     "'''hause''' || char(1)) AS BLOB) WHERE instr(CAST(parts AS TEXT), '#house')"},
    {"a translation out of its place in the text",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), '#house' || char(1) || '1', "
     "'#house' || char(1) || '7') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#house')"},
    {"two fields of a translation joined",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), '''doctor''' || char(1), "
     "'''doctor''.') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#doctor')",
     "Arzt"},
    // Baum's translation given Haus's number while the table of numbers says otherwise, in
    // each way the table's triggers do not note: the table is checked against the texts.
    {"a number given while the table's note of it is taken out",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), '{tree}#tree', "
     "'{house}#tree') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#tree'); DELETE FROM tnumstale",
     "Baum"},
    {"a number given while the table's trigger was dropped",
     "DROP TRIGGER tnumchanged; UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), "
     "'{tree}#tree', '{house}#tree') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#tree'); "
     "CREATE TRIGGER tnumchanged AFTER UPDATE ON transfer BEGIN INSERT INTO tnumstale SELECT "
     "OLD.num WHERE NOT EXISTS(SELECT 1 FROM tnumstale WHERE part = OLD.num); INSERT INTO "
     "tnumstale SELECT NEW.num WHERE NOT EXISTS(SELECT 1 FROM tnumstale WHERE part = NEW.num); "
     "END",
     "Baum"},
    {"a number given while the table was emptied",
     "DELETE FROM tnum; UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), "
     "'{tree}#tree', '{house}#tree') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#tree'); "
     "DELETE FROM tnumstale",
     "Baum"},
    {"a number given while the table's count was set by hand",
     "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), '{tree}#tree', "
     "'{house}#tree') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#tree'); DELETE FROM "
     "tnumstale; UPDATE tnum SET num = {house}, times = 0 WHERE num = {tree}",
     "Baum"},
    // The same with the change noted (triggers in place), the table's rows of Haus taken out
    // first: the table no longer names the text that carries the number.
    {"a number given, noted, after Haus's rows were taken out of the table",
     "DELETE FROM tnum WHERE num IN ({house}, {home}); UPDATE transfer SET parts = "
     "CAST(replace(CAST(parts AS TEXT), '{tree}#tree', '{house}#tree') AS BLOB) WHERE "
     "instr(CAST(parts AS TEXT), '#tree')",
     "Baum"},
    {"a number given, noted, after every row of the table was taken out",
     "DELETE FROM tnum; UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), "
     "'{tree}#tree', '{house}#tree') AS BLOB) WHERE instr(CAST(parts AS TEXT), '#tree')",
     "Baum"},
    {"an index naming a number its key does not hold",
     "UPDATE lemma SET idx = CAST(replace(CAST(idx AS TEXT), char(1), char(1) || '9') AS BLOB) "
     "WHERE CAST(headword AS BLOB) = CAST('Haus' AS BLOB)"},
};

// The entries the damage is done to: Haus's first translation described, Arzt's filed under a
// subject area.
constexpr char kEntries[] =
    "Haus@@@house@@@n@@@@@@Gebaeude@@@building\nHaus@@@home@@@n\nBaum@@@tree@@@n\n"
    "Arzt@@@physician@@@n@@@Medizin\nArzt@@@doctor@@@n\nZaun@@@fence@@@n\n";

// The number of the stored translation whose target is 'target', as its record spells it.
std::string TransferNumberOf(const std::string& path, const std::string& target) {
  for (const std::string& text : parloratest::StoredTransfers(path)) {
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\x02', start), text.size());
      const std::string record = text.substr(start, end - start);
      std::vector<std::string> fields;
      for (std::size_t at = 0; at <= record.size();) {
        const std::size_t next = std::min(record.find('\x01', at), record.size());
        fields.push_back(record.substr(at, next - at));
        at = next + 1;
      }
      if (fields.size() >= 10 && fields[0] == "'" + target + "'")
        return fields[9].substr(0, fields[9].find('#'));
      start = end + 1;
    }
  }
  return "?";
}

std::string WithNumbers(const std::string& path, std::string sql) {
  for (const char* target : {"house", "home", "tree"}) {
    const std::string mark = std::string("{") + target + "}";
    for (std::size_t at; (at = sql.find(mark)) != std::string::npos;)
      sql.replace(at, mark.size(), TransferNumberOf(path, target));
  }
  return sql;
}

// mine.de with the entries above, one of them damaged.
std::string DictionaryWithADamagedEntry(const ParloraRunner& parlora, const DamageKind& damage) {
  EXPECT_EQ(parloratest::ImportIntoMine(parlora, kEntries), parlora.Path("mine.de"));
  const std::string path = parlora.Path("mine.de");
  EXPECT_EQ(parloratest::ExecOnDictionaryFile(path, WithNumbers(path, damage.sql)), "");
  return path;
}

std::string DictionaryWithADamagedTranslation(const ParloraRunner& parlora) {
  return DictionaryWithADamagedEntry(parlora, kDamages[0]);
}

// Whether every row of before is still in after, byte for byte.
bool KeepsEveryRow(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  return std::includes(after.begin(), after.end(), before.begin(), before.end());
}

class ParloraDamagedEntryTable : public ::testing::TestWithParam<DamageKind> {};

// Every reader names the damaged entry and fails the run; no writer (an untouched Save, an
// import line for it, a merge out of the file or into it) writes over it or changes any other
// row that was there, as a reader trusting nothing of the engine finds the file.
TEST_P(ParloraDamagedEntryTable, EveryReaderNamesItAndNoWriterStoresOverIt) {
  const DamageKind& damage = GetParam();
  const std::string headword = damage.headword;
  const ParloraRunner parlora;
  const std::string dict = DictionaryWithADamagedEntry(parlora, damage);
  const std::vector<std::string> damaged = parloratest::StoredRows(dict);
  ASSERT_FALSE(damaged.empty());
  {
    SCOPED_TRACE("readers");
    const std::vector<std::vector<std::string>> readers = {
        {"look", headword},
        {"xml", headword},
        {"words", headword},
        {"list", headword, "--count", "2"},
        {"edit", headword},
        {"export", "--xml", parlora.Path("o.xml")},
        {"export", "--dic", parlora.Path("o.dic")},
        {"export", "--wordlist", parlora.Path("o.txt")},
        {"export", "--dialect", "plain", headword, "--out", parlora.Path("o.plain")},
        {"export", "--dialect", "tei", headword, "--out", parlora.Path("o.tei")},
        {"export", "--dialect", "tm", headword, "--out", parlora.Path("o.tm")},
    };
    for (const std::vector<std::string>& reader : readers) {
      SCOPED_TRACE(reader[0] + " " + reader[1]);
      std::vector<std::string> args = {"--user-dict", dict};
      args.insert(args.end(), reader.begin(), reader.end());
      const RunResult run = parlora.Run(args, "escape\n");
      if (reader[0] == "list" && !damage.inIndexRow) {
        // The list names the damage of the rows it reads; this lies in a record it does not
        // read. It lists the headword as it stands.
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.rfind(headword + "\n", 0), 0u) << run.out;
        EXPECT_FALSE(Says(run.err, "damaged")) << run.err;
        continue;
      }
      EXPECT_EQ(run.status, 1) << run.out << run.err;
      EXPECT_TRUE(Says(run.err, headword)) << run.err;
      // Every reader tells the same story, the exports of the whole dictionary as well:
      // damaged, not a file that is no dictionary, an entry that no XML could be written for
      // or one that did not load.
      EXPECT_TRUE(Says(
          run.err, "the entry of \"" + headword + "\" is damaged: part of it could not be read\n"))
          << run.err;
      EXPECT_FALSE(Says(run.err, "could not be built")) << run.err;
      EXPECT_FALSE(Says(run.err, "did not load")) << run.err;
      // Left out as damaged, not as lines the import could not read back.
      EXPECT_FALSE(Says(run.err, "could not read them back")) << run.err;
    }
    EXPECT_EQ(parloratest::StoredRows(dict), damaged);
  }
  {
    SCOPED_TRACE("look of several words");
    // The words before and after the damaged entry are still shown; the damaged one is named.
    const RunResult run =
        parlora.Run({"--user-dict", dict, "look", "Zaun", headword, "Zaun", "Unbekanntwort"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Says(run.err, "the entry of \"" + headword + "\" is damaged")) << run.err;
    EXPECT_TRUE(Says(run.err, "Unbekanntwort")) << run.err;
    const std::size_t first = run.out.find("fence");
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("fence", first + 1), std::string::npos) << run.out;
  }
  {
    SCOPED_TRACE("an untouched Save");
    const RunResult save =
        parlora.Run({"--user-dict", dict, "--ui", "en", "edit", headword}, "click 1\nok\n");
    EXPECT_EQ(save.status, 1) << save.out << save.err;
    EXPECT_FALSE(Says(save.out, "Saved.")) << save.out;
    EXPECT_EQ(parloratest::StoredRows(dict), damaged);
  }
  {
    SCOPED_TRACE("an import line");
    std::ofstream(parlora.Path("more.txt"), std::ios::binary)
        << headword << "@@@added@@@n\nZwirbel@@@twirl@@@n\n";
    const RunResult run = parlora.Run(
        {"import", parlora.Path("more.txt"), "--dict", parlora.Path("mine"), "--verbose", "--run"});
    EXPECT_TRUE(Says(run.out + run.err, "the entry is damaged")) << run.out << run.err;
    EXPECT_TRUE(KeepsEveryRow(damaged, parloratest::StoredRows(dict)));
    const RunResult look = parlora.Run({"--user-dict", dict, "look", "Zwirbel"});
    EXPECT_EQ(Says(look.out, "twirl"), damage.othersStore) << look.out << look.err;
  }
  const std::vector<std::string> imported = parloratest::StoredRows(dict);
  {
    SCOPED_TRACE("a merge out of it");
    const std::string fresh = parlora.Path("fresh.lxd");
    const RunResult run =
        parlora.Run({"--user-dict", fresh, "merge", dict, "--mode", "take-source", "--run"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Says(run.out, "  " + headword + ": its entry in the source dictionary is damaged"))
        << run.out;
    const std::vector<std::string> taken = parloratest::StoredHeadwords(fresh);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), headword), 0);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "Zwirbel"), damage.othersStore ? 1 : 0);
    EXPECT_EQ(parloratest::StoredRows(dict), imported);
  }
  {
    SCOPED_TRACE("a merge into it");
    std::ofstream(parlora.Path("other.txt"), std::ios::binary)
        << headword << "@@@merged@@@n\nKnauf@@@knob@@@n\n";
    ASSERT_EQ(
        parlora.Run({"import", parlora.Path("other.txt"), "--dict", parlora.Path("other"), "--run"})
            .status,
        0);
    const RunResult run = parlora.Run(
        {"--user-dict", dict, "merge", parlora.Path("other.de"), "--mode", "take-source", "--run"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Says(run.out + run.err, headword)) << run.out << run.err;
    // Named for its damage, not as a store given up: none was tried over it.
    EXPECT_TRUE(Says(run.out, "  " + headword +
                                  ": its entry in your dictionary (or one compared with) is "
                                  "damaged and could not be read whole"))
        << run.out;
    EXPECT_TRUE(KeepsEveryRow(imported, parloratest::StoredRows(dict)));
    const RunResult look = parlora.Run({"--user-dict", dict, "look", "Knauf"});
    EXPECT_EQ(Says(look.out, "knob"), damage.othersStore) << look.out << look.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ParloraDamagedEntryTable, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<DamageKind>& info) {
                           // Short: the test's folder is named after it.
                           std::string name = "f" + std::to_string(info.index) + "_";
                           for (const char* c = info.param.name; *c != '\0' && name.size() < 24;
                                ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// The headword list judges the rows it walks, each headword's lemma-index row in every
// dictionary that holds it: Haus stands in the demo dictionary and in mine, and a list that
// ends on it, or whose page of 256 ends between its two rows, still reads mine's row and
// names the damage there.
TEST(ParloraDamagedEntry, TheListJudgesTheRowOfEveryDictionaryOfItsLastHeadword) {
  const ParloraRunner parlora;
  // Headwords before Haus enough to bring it near the end of the list's first page.
  std::string lines = kEntries;
  for (char a = 'a'; a <= 'e'; ++a)
    for (char b = 'a'; b <= 'z'; ++b) lines += std::string("Fab") + a + b + "@@@fab@@@n\n";
  ASSERT_EQ(parloratest::ImportIntoMine(parlora, lines), parlora.Path("mine.de"));
  const std::string dict = parlora.Path("mine.de");
  // The form of the table whose damage lies in the index row itself.
  const DamageKind& damage = kDamages[4];
  ASSERT_TRUE(Says(damage.name, "part number is no number"));
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(dict, damage.sql), "");
  for (const char* count : {"1", "2"}) {
    SCOPED_TRACE(count);
    const RunResult run = parlora.Run({"--user-dict", dict, "list", "Haus", "--count", count});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.out.rfind("Haus\n", 0), 0u) << run.out;
    EXPECT_TRUE(Says(run.err, "\"Haus\" is damaged")) << run.err;
  }
  const RunResult all = parlora.Run({"--user-dict", dict, "list", "--count", "1000"});
  const std::size_t at = all.out.find("\nHaus\n");
  ASSERT_NE(at, std::string::npos) << all.out;
  const auto place = std::count(all.out.begin(), all.out.begin() + static_cast<long>(at), '\n') + 2;
  ASSERT_GT(place, 256) << "Haus is not past the first page";
  // Lists ending near Haus: the last page cut there.
  bool last = false;
  for (long count = 250; count <= place; ++count) {
    SCOPED_TRACE(count);
    const RunResult run =
        parlora.Run({"--user-dict", dict, "list", "--count", std::to_string(count)});
    last = last || run.out.ends_with("\nHaus\n");
    EXPECT_EQ(Says(run.err, "\"Haus\" is damaged"), Says(run.out, "\nHaus\n")) << run.err;
  }
  EXPECT_TRUE(last);
  // Lists going on past Haus from starts before it: the first page cut there.
  std::vector<std::string> listed;
  for (std::size_t start = 0; start < all.out.size();) {
    const std::size_t end = all.out.find('\n', start);
    listed.push_back(all.out.substr(start, end - start));
    start = end + 1;
  }
  for (long k = place - 262; k <= place - 250; ++k) {
    const std::string& start = listed[static_cast<std::size_t>(k)];
    SCOPED_TRACE(start);
    const RunResult run = parlora.Run({"--user-dict", dict, "list", start, "--count", "300"});
    EXPECT_TRUE(Says(run.out, "\nHaus\n")) << run.out;
    EXPECT_TRUE(Says(run.err, "\"Haus\" is damaged")) << run.err;
  }
}

// text as SQLite's hex() spells it.
std::string HexOf(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const unsigned char c : text) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0xF];
  }
  return hex;
}

// The first column of what a query gives, a line per row, read by a connection of the
// test's own.
std::string Rows(const std::string& path, const char* query) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                               const int c = std::memcmp(a, b, std::min<std::size_t>(n1, n2));
                               return c != 0 ? c : n1 - n2;
                             });
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, query, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      rows += reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + std::string("\n");
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

// The rows of Haus (its key, its index, its translations, their description) and Baum's
// key.
std::string HausRows(const std::string& path) {
  return Rows(path,
              "SELECT hex(parts) FROM source WHERE key = CAST('haus' AS BLOB) "
              "OR key = CAST('baum' AS BLOB) UNION ALL SELECT hex(text) FROM tdesc "
              "UNION ALL SELECT hex(idx) FROM lemma WHERE CAST(headword AS BLOB) = "
              "CAST('Haus' AS BLOB) UNION ALL SELECT hex(parts) FROM transfer "
              "WHERE instr(CAST(parts AS TEXT), 'house')");
}

// Bank with a noun sense that reads and an adjective sense whose translations text is
// damaged: the spelling export lists none of Bank's translations rather than some, names
// Bank and fails, as the XML export does.
TEST(ParloraDamagedEntry, TheExportsNameAnEntryReadInPart) {
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, "Bank@@@bench\nHaus@@@house\n");
  ASSERT_FALSE(dict.empty());
  std::ofstream(parlora.Path("adjectives.txt"), std::ios::binary) << "Bank@@@banky\n";
  ASSERT_EQ(parlora
                .Run({"import", parlora.Path("adjectives.txt"), "--dict", parlora.Path("mine"),
                      "--pos", "adj", "--run"})
                .status,
            0);
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(
                dict,
                "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), 'banky', "
                "'banky' || char(10) || 'x') AS BLOB) WHERE instr(CAST(parts AS TEXT), 'banky')"),
            "");
  for (const char* option : {"--dic", "--xml"}) {
    SCOPED_TRACE(option);
    const std::string target = parlora.Path(std::string("o") + option);
    const RunResult run = parlora.Run({"--user-dict", dict, "export", option, target});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Says(run.err, "  the entry of \"Bank\" is damaged")) << run.err;
    const std::string written = parloratest::ReadFile(target);
    EXPECT_TRUE(Says(written, "house")) << written;
    EXPECT_FALSE(Says(written, "bench")) << written;
  }
}

// An export that could write none of the entries (the only one is damaged) leaves an earlier
// export at its target as it was, names the entry and fails: no empty file over it.
TEST(ParloraDamagedEntry, AnExportOfNoEntryLeavesTheTargetAsItWas) {
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, "Bank@@@bench\n");
  ASSERT_FALSE(dict.empty());
  for (const char* option : {"--dic", "--xml"})
    ASSERT_EQ(
        parlora
            .Run({"--user-dict", dict, "export", option, parlora.Path(std::string("o") + option)})
            .status,
        0);
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(
                dict,
                "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), 'bench', "
                "'bench' || char(10) || 'x') AS BLOB) WHERE instr(CAST(parts AS TEXT), 'bench')"),
            "");
  for (const char* option : {"--dic", "--xml"}) {
    SCOPED_TRACE(option);
    const std::string target = parlora.Path(std::string("o") + option);
    const std::string before = parloratest::ReadFile(target);
    ASSERT_TRUE(Says(before, "bench")) << before;
    const RunResult run = parlora.Run({"--user-dict", dict, "export", option, target});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Says(run.err, "  the entry of \"Bank\" is damaged")) << run.err;
    EXPECT_TRUE(Says(run.err, "no entry of your dictionary could be exported; " + target +
                                  " was left as it was"))
        << run.err;
    EXPECT_FALSE(Says(run.out, "Exported your dictionary")) << run.out;
    EXPECT_TRUE(parloratest::ReadFile(target) == before) << "the earlier export changed";
  }
}

// A translation filed under a subject-area key that no list holds keeps it through an
// untouched save: the key is the dictionary's, whether or not a list names it.
TEST(ParloraDamagedEntry, AnUntouchedSaveKeepsAnAreaKeyNoListHolds) {
  const ParloraRunner parlora;
  const std::string dict = DictionaryWithADamagedEntry(
      parlora,
      {"an unknown area key",
       "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), 'house''' || char(1), "
       "'house''' || char(1) || 'zzzunknownMedizin') AS BLOB) "
       "WHERE instr(CAST(parts AS TEXT), 'house')"});
  ASSERT_NE(HausRows(dict).find(HexOf("zzzunknownMedizin")), std::string::npos);
  const RunResult save =
      parlora.Run({"--user-dict", dict, "--ui", "en", "edit", "Haus"}, "click 1\n");
  EXPECT_EQ(save.status, 0) << save.out << save.err;
  EXPECT_NE(save.out.find("Saved."), std::string::npos) << save.out;
  EXPECT_NE(HausRows(dict).find(HexOf("zzzunknownMedizin")), std::string::npos) << HausRows(dict);
}

// Damage done to the target-lemma index of "etc." (the new index text, as SQL over the old).
const DamageKind kTargetIndexDamages[] = {
    {"a part number that is no decimal", "CAST('x' || CAST(idx AS TEXT) AS BLOB)"},
    {"a part number no part has", "CAST('999' AS BLOB)"},
    {"a part number given twice", "idx || x'02' || idx"},
    {"a part number spelt with a leading zero", "CAST('0' || CAST(idx AS TEXT) AS BLOB)"},
    {"an empty item", "idx || x'02'"},
    {"an item with a key as a lemma index has", "idx || x'01' || CAST('x100' AS BLOB)"},
    {"a line feed and a number behind it", "idx || x'0A35'"},
    {"a NUL and a number behind it", "idx || x'0035'"},
    {"a text longer than an index holds",
     "idx || CAST(replace(hex(zeroblob(1100)), '00', char(2) || '5') AS BLOB)"},
};

// mine.de with usw, translated "etc.", whose target-lemma index is damaged; "" when the
// dictionary could not be made.
std::string DictionaryWithADamagedTargetIndex(const ParloraRunner& parlora,
                                              const DamageKind& damage) {
  const std::string dict = parloratest::ImportIntoMine(parlora, "usw@@@etc.@@@adv\n");
  if (dict.empty() ||
      parloratest::ExecOnDictionaryFile(dict, std::string("UPDATE target SET idx = ") + damage.sql +
                                                  " WHERE lemma = CAST('etc.' AS BLOB)") != "")
    return "";
  return dict;
}

// The target-lemma index (target lemmas ending in "." to the parts that use them) is read
// only by a Save that files a translation in it; no reader and no export reads it. Damage to
// it leaves every reader and every export showing the whole entry, in agreement.
TEST(ParloraDamagedEntry, ReadersAndExportsAgreeOnADamagedTargetLemmaIndex) {
  for (const DamageKind& damage : kTargetIndexDamages) {
    SCOPED_TRACE(damage.name);
    const ParloraRunner parlora;
    const std::string dict = DictionaryWithADamagedTargetIndex(parlora, damage);
    ASSERT_FALSE(dict.empty());
    struct Case {
      std::vector<std::string> args;
      std::string file;  // where the entry goes; empty: standard output
    };
    for (const Case& c : {Case{{"look", "usw"}, ""}, Case{{"xml", "usw"}, ""},
                          Case{{"words", "usw"}, ""}, Case{{"list", "usw", "--count", "1"}, ""},
                          Case{{"export", "--xml", parlora.Path("o.xml")}, "o.xml"},
                          Case{{"export", "--dic", parlora.Path("o.dic")}, "o.dic"},
                          Case{{"export", "--wordlist", parlora.Path("o.txt")}, "o.txt"}}) {
      SCOPED_TRACE(c.args[0] + " " + c.args[1]);
      std::vector<std::string> args = {"--user-dict", dict};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const RunResult run = parlora.Run(args);
      EXPECT_EQ(run.status, 0) << run.out << run.err;
      const std::string shown =
          c.file.empty() ? run.out : parloratest::ReadFile(parlora.Path(c.file));
      EXPECT_TRUE(Says(shown, c.args[0] == "list" ? "usw" : "etc.")) << shown << run.err;
    }
  }
}

// A store that would extend or shorten a damaged target-lemma index writes nothing: an
// untouched Save of usw (whose translation is filed there) and the import of another
// headword translated "etc." are refused, naming the lemma, and the index stays as it was.
TEST(ParloraDamagedEntry, ADamagedTargetLemmaIndexRefusesTheStore) {
  constexpr char kTargetRows[] = "SELECT hex(lemma) || ' ' || hex(idx) FROM target";
  for (const DamageKind& damage : kTargetIndexDamages) {
    SCOPED_TRACE(damage.name);
    const ParloraRunner parlora;
    const std::string dict = DictionaryWithADamagedTargetIndex(parlora, damage);
    ASSERT_FALSE(dict.empty());
    const std::string file = parloratest::ReadFile(dict);
    const std::string rows = Rows(dict, kTargetRows);
    ASSERT_NE(rows.find(HexOf("etc.")), std::string::npos) << rows;
    {
      SCOPED_TRACE("edit and Save");
      const RunResult save =
          parlora.Run({"--user-dict", dict, "--ui", "en", "edit", "usw"}, "click 1\nok\n");
      EXPECT_EQ(save.status, 1) << save.out << save.err;
      EXPECT_TRUE(Says(save.out, "The dictionary's index of the target lemma \"etc.\" is damaged"))
          << save.out;
      EXPECT_FALSE(Says(save.out, "retry")) << save.out;
      EXPECT_TRUE(Says(save.out, "Nothing saved.")) << save.out;
      EXPECT_TRUE(parloratest::ReadFile(dict) == file) << "the dictionary file changed";
    }
    {
      SCOPED_TRACE("import");
      std::ofstream(parlora.Path("more.txt"), std::ios::binary) << "uam@@@etc.@@@adv\n";
      const RunResult run = parlora.Run(
          {"import", parlora.Path("more.txt"), "--dict", parlora.Path("mine"), "--run"});
      EXPECT_TRUE(Says(run.out + run.err,
                       "line 1 goes into the damaged index of the target lemma \"etc.\""))
          << run.out << run.err;
      EXPECT_EQ(Rows(dict, kTargetRows), rows);
      const RunResult look = parlora.Run({"--user-dict", dict, "look", "uam"});
      EXPECT_FALSE(Says(look.out, "etc.")) << look.out;
    }
  }
}

// An empty target-lemma index names no part and hides none: a store into it loses nothing.
// The import of a headword translated "etc." and an untouched Save of usw go through, and the
// index then names the parts.
TEST(ParloraDamagedEntry, AnEmptyTargetLemmaIndexTakesTheStore) {
  const ParloraRunner parlora;
  const std::string dict = DictionaryWithADamagedTargetIndex(parlora, {"an empty text", "x''"});
  ASSERT_FALSE(dict.empty());
  std::ofstream(parlora.Path("more.txt"), std::ios::binary) << "uam@@@etc.@@@adv\n";
  const RunResult run =
      parlora.Run({"import", parlora.Path("more.txt"), "--dict", parlora.Path("mine"), "--run"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(Says(parlora.Run({"--user-dict", dict, "look", "uam"}).out, "etc."));
  const RunResult save =
      parlora.Run({"--user-dict", dict, "--ui", "en", "edit", "usw"}, "click 1\nok\n");
  EXPECT_EQ(save.status, 0) << save.out << save.err;
  EXPECT_TRUE(Says(save.out, "Saved.")) << save.out;
  EXPECT_NE(Rows(dict, "SELECT hex(idx) FROM target"), "\n");
}

// A file cut inside its last page (a copy or a disk that stopped midway) is damaged as a
// whole: every reader and every writer refuses it, and it stays as it was.
TEST(ParloraDamagedEntry, AFileCutInsideAPageIsRefusedEverywhere) {
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, kEntries);
  ASSERT_FALSE(dict.empty());
  const auto size = std::filesystem::file_size(dict);
  ASSERT_GT(size, 4096u);
  std::filesystem::resize_file(dict, size - 1000);
  const std::string cut = parloratest::ReadFile(dict);
  std::ofstream(parlora.Path("more.txt"), std::ios::binary) << "Zaun@@@railing@@@n\n";
  std::ofstream(parlora.Path("other.txt"), std::ios::binary) << "Knauf@@@knob@@@n\n";
  ASSERT_EQ(
      parlora.Run({"import", parlora.Path("other.txt"), "--dict", parlora.Path("other"), "--run"})
          .status,
      0);
  const std::vector<std::vector<std::string>> runs = {
      {"--user-dict", dict, "look", "Zaun"},
      {"--user-dict", dict, "xml", "Zaun"},
      {"--user-dict", dict, "words", "Zaun"},
      {"--user-dict", dict, "list", "Zaun", "--count", "2"},
      {"--user-dict", dict, "edit", "Zaun"},
      {"--user-dict", dict, "--ui", "en", "edit", "Zaun"},
      {"--user-dict", dict, "export", "--xml", parlora.Path("o.xml")},
      {"--user-dict", dict, "export", "--dic", parlora.Path("o.dic")},
      {"--user-dict", dict, "export", "--wordlist", parlora.Path("o.txt")},
      {"--user-dict", dict, "export", "--dialect", "plain", "Zaun", "--out", parlora.Path("o.p")},
      {"import", parlora.Path("more.txt"), "--dict", parlora.Path("mine"), "--run"},
      {"merge", dict, "--mode", "take-source", "--run"},
      {"--user-dict", dict, "merge", parlora.Path("other.de"), "--mode", "take-source", "--run"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[args.size() > 3 ? 2 : 0] + " " + args[args.size() > 3 ? 3 : 1]);
    const RunResult run = parlora.Run(args, "click 1\nok\n");
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(parloratest::ReadFile(dict) == cut) << "the file changed";
  }
  const std::vector<std::string> taken = parloratest::StoredHeadwords(parlora.Path("user.lxd"));
  EXPECT_EQ(std::count(taken.begin(), taken.end(), "Zaun"), 0);
}

// A source entry whose sense lost its translations is not taken over the person's entry by
// an unattended merge: a store deletes a sense without translations, so taking it would
// delete the person's Haus. Both stay as they are, and the headword is named.
TEST(ParloraDamagedEntry, AMergeTakesNoSenseWithoutTranslationsOverTheTarget) {
  const ParloraRunner parlora;
  const std::string source = DictionaryWithADamagedEntry(
      parlora, {"a sense without translations",
                "DELETE FROM transfer WHERE instr(CAST(parts AS TEXT), '#house')"});
  std::ofstream(parlora.Path("mine.txt"), std::ios::binary) << "Haus@@@dwelling@@@n\n";
  ASSERT_EQ(
      parlora.Run({"import", parlora.Path("mine.txt"), "--dict", parlora.Path("own"), "--run"})
          .status,
      0);
  const std::string own = parlora.Path("own.de");
  const std::vector<std::string> before = parloratest::StoredRows(own);
  const RunResult run =
      parlora.Run({"--user-dict", own, "merge", source, "--mode", "take-source", "--run"});
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_TRUE(Says(run.out,
                   "  Haus: a sense of its entry in the source dictionary has no "
                   "translations"))
      << run.out;
  EXPECT_TRUE(KeepsEveryRow(before, parloratest::StoredRows(own)));
  EXPECT_TRUE(Says(parlora.Run({"--user-dict", own, "look", "Haus"}).out, "dwelling"));
  EXPECT_TRUE(Says(parlora.Run({"--user-dict", own, "look", "Baum"}).out, "tree"));
}

TEST(ParloraDamagedEntry, EditOpensNoDialog) {
  const ParloraRunner parlora;
  const std::string dict = DictionaryWithADamagedTranslation(parlora);
  const RunResult run = parlora.Run({"--user-dict", dict, "edit", "Haus"}, "escape\n");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_FALSE(Says(run.out, "Editing")) << run.out;
  EXPECT_TRUE(Says(run.err, "Haus")) << run.err;
}

}  // namespace
