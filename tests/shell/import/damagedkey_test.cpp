// A key whose stored parts list one of them twice is damaged (no writer stores a part twice):
// a load leaves its parts out as unreadable, a store of an entry that finds it so writes
// nothing and says why, and an import line onto the entry is refused as damaged. A key that
// lost a part its headword's index still names is the leftover of an older deletion: the
// load skips it and a store mends the index, with no sense lost or doubled.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "editing/entrydamage.h"
#include "lexicon/entries/engineparts.h"
#include "lexicon/records/partrecords.h"
#include "tests/shell/import/importfixture.h"

namespace importtest {
namespace {

int ByteOrder(void*, int n1, const void* a, int n2, const void* b) {
  const int c = std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
  return c != 0 ? c : n1 - n2;
}

// Every row of the tables a store writes (the counters' system record too), read by a
// connection of its own: what a refused store must leave as it was.
std::multiset<std::string> StoredRows(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr, &ByteOrder);
  std::multiset<std::string> rows;
  for (const char* table : {"lemma", "target", "source", "transfer", "sdesc", "tdesc", "sysrec"}) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(
        sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + table).c_str(), -1, &st, nullptr),
        SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row = table;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
        row += '|';
        if (bytes != nullptr)
          row.append(bytes, static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
      }
      rows.insert(row);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

// The senses of a headword as a fresh load shows them, in order.
std::vector<std::string> Senses(const char* headword) {
  int result = 0;
  CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(headword), &result);
  std::vector<std::string> out;
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
    const CSense* sense = static_cast<CEditSense*>(entry.m_Senses.GetAt(i))->m_pSense;
    std::string text = "[" + sense->m_pWord->m_Description.str() + "]";
    for (int t = 0; t < sense->m_Transfers.GetSize(); ++t)
      text += " " + sense->Transfer(t)->m_pWord->m_Lemma.str();
    out.push_back(text);
  }
  return out;
}

enum class Damage {
  kPartTwice,   // the key lists its first part a second time
  kPartMissing  // the key lost its first part; the index still names it
};
enum class When { kBeforeLoad, kAfterLoad };
enum class Caller { kLoad, kSaveChanges, kSaveInDB, kImportLine };

// Damages the key of the headword through the engine, as a writer that went wrong would.
void DamageKey(const char* headword, Damage damage) {
  engineparts::KeyParts stored;
  ASSERT_EQ(engineparts::ReadKeyParts(GetTransHandle(), 0, headword, stored), 0);
  ASSERT_EQ(stored.parts.size(), 2U);
  if (damage == Damage::kPartTwice) {
    stored.parts.push_back(stored.parts.front());
  } else {
    stored.parts.erase(stored.parts.begin());
  }
  ASSERT_EQ(engineparts::WriteKeyParts(GetTransHandle(), 0, headword, stored), 0);
}

using DamagedKeyTest = ReportedImportTest;

TEST_F(DamagedKeyTest, AKeyListingAPartTwiceIsRefusedByEveryReaderAndStore) {
  const std::vector<std::string> both{"[zeitlich] fast", "[r\xe4umlich] rapid"};
  const std::vector<std::string> none;
  const struct Case {
    const char* headword;
    Damage damage;
    When when;
    Caller caller;
    bool refused;
    // Refused: the senses a load shows afterwards; stored: as the store leaves them.
    std::vector<std::string> senses;
  } cases[] = {
      {"alpa", Damage::kPartTwice, When::kBeforeLoad, Caller::kLoad, true, none},
      {"belo", Damage::kPartTwice, When::kBeforeLoad, Caller::kSaveChanges, true, none},
      {"cirda", Damage::kPartTwice, When::kBeforeLoad, Caller::kSaveInDB, true, none},
      {"domu", Damage::kPartTwice, When::kBeforeLoad, Caller::kImportLine, true, none},
      {"efta", Damage::kPartTwice, When::kAfterLoad, Caller::kSaveChanges, true, none},
      {"fulo", Damage::kPartTwice, When::kAfterLoad, Caller::kSaveInDB, true, none},
      {"garmi",
       Damage::kPartMissing,
       When::kBeforeLoad,
       Caller::kLoad,
       false,
       {"[r\xe4umlich] rapid"}},
      {"hesto",
       Damage::kPartMissing,
       When::kBeforeLoad,
       Caller::kSaveChanges,
       false,
       {"[r\xe4umlich] rapid", "[vierte] brisk"}},
      {"ilka",
       Damage::kPartMissing,
       When::kBeforeLoad,
       Caller::kSaveInDB,
       false,
       {"[r\xe4umlich] rapid", "[vierte] brisk"}},
      {"jorne",
       Damage::kPartMissing,
       When::kBeforeLoad,
       Caller::kImportLine,
       false,
       {"[r\xe4umlich] rapid", "[vierte] brisk"}},
      // The sense loaded is written again: what the person saw is stored.
      {"kamu",
       Damage::kPartMissing,
       When::kAfterLoad,
       Caller::kSaveChanges,
       false,
       {"[zeitlich] fast", "[r\xe4umlich] rapid", "[vierte] brisk"}},
      {"lisbo",
       Damage::kPartMissing,
       When::kAfterLoad,
       Caller::kSaveInDB,
       false,
       {"[zeitlich] fast", "[r\xe4umlich] rapid", "[vierte] brisk"}},
  };
  std::string lines;
  for (const Case& c : cases)
    lines += std::string(c.headword) + "@@@fast@@@adj@@@@@@zeitlich\n" + c.headword +
             "@@@rapid@@@adj@@@@@@r\xe4umlich\n";
  ASSERT_EQ(Import(lines).imported, 2 * static_cast<long>(std::size(cases)));
  const std::string file = temp_.Native("user.lxd");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    ASSERT_EQ(Senses(c.headword), both);
    if (c.when == When::kBeforeLoad) DamageKey(c.headword, c.damage);
    if (c.caller == Caller::kImportLine) {
      const std::multiset<std::string> before = StoredRows(file);
      reports_.clear();
      const Counts counts = Import(std::string(c.headword) + "@@@brisk@@@adj@@@@@@vierte\n");
      ASSERT_EQ(reports_.size(), 1U);
      if (c.refused) {
        EXPECT_EQ(counts.imported, 0);
        EXPECT_EQ(reports_[0].refusal, ImportRefusal::EntryDamaged);
        EXPECT_EQ(reports_[0].status, 386);
        EXPECT_EQ(StoredRows(file), before);
      } else {
        EXPECT_EQ(counts.imported, 1);
        EXPECT_EQ(reports_[0].refusal, ImportRefusal::None);
      }
      EXPECT_EQ(Senses(c.headword), c.senses);
      continue;
    }

    int loaded = -1;
    CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(c.headword), &loaded);
    if (c.caller == Caller::kLoad) {
      if (c.refused) {
        EXPECT_EQ(loaded, LEX_E_FORMAT);
        EXPECT_EQ(UnreadableSenses(entry), 2);
      } else {
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(UnreadableSenses(entry), 0);
      }
      EXPECT_EQ(Senses(c.headword), c.senses);
      continue;
    }
    if (c.when == When::kAfterLoad) DamageKey(c.headword, c.damage);
    int source = 0;
    int target = 0;
    entry.m_pLemma->GetLanguages(source, target);
    ASSERT_NE(entry.AddSense(0, source, target, 4, "brisk", "vierte", "", 0, "", ""), nullptr);
    const std::multiset<std::string> before = StoredRows(file);
    const int saved = c.caller == Caller::kSaveChanges ? entry.SaveChanges() : entry.SaveInDB(0);
    if (c.refused) {
      EXPECT_EQ(saved, LEX_E_FORMAT);
      EXPECT_EQ(StoredRows(file), before);
    } else {
      EXPECT_EQ(saved, 0);
    }
    EXPECT_EQ(Senses(c.headword), c.senses);
  }
}

// The key readers of the store refuse a key listing a part twice, wherever the copy stands.
TEST_F(DamagedKeyTest, TheKeyReadersRefuseAPartListedTwice) {
  Import(
      "mornu@@@fast@@@adj@@@@@@eins\nmornu@@@rapid@@@adj@@@@@@zwei\n"
      "mornu@@@quick@@@adj@@@@@@drei\n");
  engineparts::KeyParts stored;
  ASSERT_EQ(engineparts::ReadKeyParts(GetTransHandle(), 0, "mornu", stored), 0);
  ASSERT_EQ(stored.parts.size(), 3U);
  const std::vector<sourcepart> parts = stored.parts;
  const struct Case {
    const char* name;
    std::vector<std::size_t> order;  // indexes into parts
    int result;
  } cases[] = {
      {"each once", {0, 1, 2}, 0},
      {"first again at the end", {0, 1, 2, 0}, LEX_E_FORMAT},
      {"last again at the start", {2, 0, 1, 2}, LEX_E_FORMAT},
      {"middle twice in a row", {0, 1, 1, 2}, LEX_E_FORMAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engineparts::KeyParts written;
    for (const std::size_t i : c.order) written.parts.push_back(parts[i]);
    ASSERT_EQ(engineparts::WriteKeyParts(GetTransHandle(), 0, "mornu", written), 0);
    engineparts::KeyParts read;
    EXPECT_EQ(engineparts::ReadKeyParts(GetTransHandle(), 0, "mornu", read), c.result);
    std::vector<int> numbers;
    EXPECT_EQ(engineparts::ReadKeyPartNumbers(GetTransHandle(), 0, "mornu", numbers), c.result);
  }
}

}  // namespace
}  // namespace importtest
