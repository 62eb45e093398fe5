// A source text whose fields another tool separated by tabs, which every reader takes for
// the field separator: the entry reads as sound, and an untouched save, which writes the
// same parts, leaves the text as it was stored, byte for byte.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "tests/editing/entry_builder.h"

namespace storedtabs {

using entrybuilder::EntryBuilderTest;

constexpr int kGermanToEnglish = 0;

class StoredTabs : public EntryBuilderTest {
 protected:
  // The first column of each row of a query on the active dictionary, as bytes, read or
  // changed by a connection of the test's own.
  std::vector<std::string> Query(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(temp_.Native("user.lxd").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, 0));
      rows.emplace_back(bytes != nullptr ? bytes : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sql;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
  }
};

TEST_F(StoredTabs, AnUntouchedSaveLeavesASourceTextWithTabsAsStored) {
  Build(kGermanToEnglish, "Haus", {{.translations = {{.text = "house"}, {.text = "home"}}}});
  Query("UPDATE source SET parts = CAST(replace(CAST(parts AS TEXT), char(1), char(9)) AS BLOB)");
  const std::vector<std::string> stored = Query("SELECT parts FROM source");
  ASSERT_EQ(stored.size(), 1u);
  ASSERT_NE(stored[0].find('\t'), std::string::npos);

  int result = -1;
  CEditLemma entry(kGermanToEnglish, 0, const_cast<char*>("Haus"), &result);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(entry.m_pLemma->m_Unreadable, 0);
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  EXPECT_EQ(entry.SaveInDB(0), 0);
  ASSERT_EQ(DictEndTransaction(handle_, 0), 0);
  EXPECT_EQ(Query("SELECT parts FROM source"), stored);
}

}  // namespace storedtabs
