// A lemma index in another order than the engine's (a file written under another collation)
// is named damaged wherever it misleads: an exact look-up of a headword it hides, a walk that
// meets its headwords out of turn; and a write of a hidden headword never adds a second row
// for it. A file in order answers as before.
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lexstore_fixture.h"

namespace lexstore_test {
namespace {

using LemmaOrder = LexstoreTest;

// Capitals sort before small letters in byte order, and among them in the engine's.
const std::vector<std::string> kWords = {"Haus",   "apfel", "birne", "dach",   "eimer", "fenster",
                                         "garten", "insel", "jacke", "kamm",   "lampe", "mond",
                                         "nacht",  "ofen",  "pferd", "quelle", "rose",  "sonne",
                                         "tisch",  "uhr",   "vogel", "wald",   "zaun"};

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

int LookUp(long h, const std::string& word) {
  char hw[LEX_MAX_HEADWORD] = "";
  char index[LEX_MAX_INDEX] = "";
  return DictGetLemmaIndexes(h, 0, word.c_str(), LEX_MODE_EXACT, index, hw);
}

// Steps forward from before the first headword to the end, in one walk: the results, up to
// LEX_NOT_FOUND.
std::vector<int> WalkAll(long h) {
  std::vector<int> results;
  char hw[LEX_MAX_HEADWORD] = "";
  EXPECT_EQ(LexSetCursor(h, 0, ""), 0);
  int rc = DictGetNextLemmaIndexes(h, 0, nullptr, hw);
  for (int step = 0; step < 200 && rc != LEX_NOT_FOUND; ++step) {
    results.push_back(rc);
    rc = DictGetNextLemmaIndexes(h, 0, nullptr, hw);
  }
  results.push_back(rc);
  return results;
}

TEST_F(LemmaOrder, AnIndexInAnotherOrderIsNamedDamagedAndGetsNoSecondRow) {
  for (const std::string& word : kWords) ASSERT_EQ(PutHeadword(0, word), 0) << word;
  DamageWith(kByteOrder);
  const std::string path = Path("user.lxd");

  // Each first move of a session that opened the file.
  EXPECT_EQ(PutHeadword(0, "Haus"), LEX_E_FORMAT);
  EXPECT_EQ(RowsOf(path, "Haus"), 1);
  DamageWith("SELECT 1");
  EXPECT_EQ(LookUp(h_, "Haus"), LEX_E_FORMAT);
  // Once found, nothing more goes in, not even a headword the file does not hold.
  EXPECT_EQ(PutHeadword(0, "Neu"), LEX_E_FORMAT);
  EXPECT_EQ(RowsOf(path, "Neu"), 0);
  DamageWith("SELECT 1");
  const std::vector<int> walked = WalkAll(h_);
  ASSERT_LT(walked.size(), 200u);
  EXPECT_NE(std::find(walked.begin(), walked.end(), LEX_E_FORMAT), walked.end())
      << testing::PrintToString(walked);
  EXPECT_EQ(walked.back(), LEX_NOT_FOUND);
  EXPECT_EQ(PutHeadword(0, "Haus"), LEX_E_FORMAT);
  EXPECT_EQ(RowsOf(path, "Haus"), 1);
}

TEST_F(LemmaOrder, AnIndexInOrderAnswersAsBefore) {
  for (const std::string& word : kWords) ASSERT_EQ(PutHeadword(0, word), 0) << word;
  DamageWith("SELECT 1");
  for (const std::string& word : kWords) EXPECT_EQ(LookUp(h_, word), 0) << word;
  EXPECT_EQ(LookUp(h_, "Fremd"), LEX_NOT_FOUND);
  const std::vector<int> walked = WalkAll(h_);
  EXPECT_EQ(walked.size(), kWords.size() + 1);
  EXPECT_EQ(std::count(walked.begin(), walked.end(), 0), static_cast<long>(kWords.size()));
  // A stale spelling row (a headword gone behind the engine's back) is no disorder.
  DamageWith("DELETE FROM lemma WHERE CAST(headword AS BLOB) = CAST('mond' AS BLOB)");
  EXPECT_EQ(LookUp(h_, "mond"), LEX_NOT_FOUND);
  EXPECT_EQ(PutHeadword(0, "mond"), 0);
  EXPECT_EQ(RowsOf(Path("user.lxd"), "mond"), 1);
}

}  // namespace
}  // namespace lexstore_test
