// A lemma index in another order than the engine's (a file written under another collation)
// is named damaged wherever it misleads: an exact look-up of a headword it hides, a walk that
// meets its headwords out of turn, a seek that would land past a headword kept elsewhere; a
// write of a hidden headword never adds a second row for it, and no write goes into such a
// file. A file in order answers as before.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lexstore_fixture.h"
#include "platform/hostlibs/lexstore/lexcollation.h"
#include "synccounter.h"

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

// The spelling table emptied by hand before the index was rebuilt in another order: it names
// no headword the index hides, and the exact look-up of one, or of a headword the file lacks,
// names the disorder the index shows where the look-up leads, rather than that it is not
// there.
TEST_F(LemmaOrder, ALookUpNamesTheDisorderWhereTheSpellingTableNamesNothing) {
  const std::string emptied = std::string("DELETE FROM spelling;") + kByteOrder;
  for (const char* word : {"Haus", "Hausx", "mondx"}) {
    SCOPED_TRACE(word);
    DamageWith("DELETE FROM lemma; DELETE FROM spelling");
    for (const std::string& stored : kWords) ASSERT_EQ(PutHeadword(0, stored), 0) << stored;
    DamageWith("DELETE FROM spelling");
    EXPECT_EQ(LookUp(h_, word), std::string(word) == "Haus" ? 0 : LEX_NOT_FOUND);
    EXPECT_EQ(LexIndexOrderDamaged(h_, 0), 0);
    DamageWith(emptied.c_str());
    EXPECT_EQ(LookUp(h_, word), LEX_E_FORMAT);
    EXPECT_NE(LexIndexOrderDamaged(h_, 0), 0);
    EXPECT_EQ(PutHeadword(0, "Haus"), LEX_E_FORMAT);
    EXPECT_EQ(RowsOf(Path("user.lxd"), "Haus"), 1);
  }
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

// The first moves of a session that seek, and where each lands in the engine's order. The
// byte order keeps "Haus" (after "garten" in the engine's order) at the far start of the
// index, its first row.
struct Seek {
  const char* what;
  std::function<int(long, char*)> move;
  const char* lands;  // "" for none (LEX_NOT_FOUND)
};

const std::vector<Seek>& Seeks() {
  static const std::vector<Seek> seeks = {
      {"at or after",
       [](long h, char* hw) {
         return DictGetLemmaIndexes(h, 0, "gartenzaun", LEX_MODE_AT_OR_AFTER, nullptr, hw);
       },
       "Haus"},
      {"at or before",
       [](long h, char* hw) {
         return DictGetLemmaIndexes(h, 0, "Hz", LEX_MODE_AT_OR_BEFORE, nullptr, hw);
       },
       "Haus"},
      {"next from a cursor",
       [](long h, char* hw) {
         LexSetCursor(h, 0, "garten");
         return DictGetNextLemmaIndexes(h, 0, nullptr, hw);
       },
       "Haus"},
      {"previous from a cursor",
       [](long h, char* hw) {
         LexSetCursor(h, 0, "insel");
         return DictGetPrevLemmaIndexes(h, 0, nullptr, hw);
       },
       "Haus"},
      // The first headword of all: the index's first row is the one out of place.
      {"at or after nothing",
       [](long h, char* hw) {
         return DictGetLemmaIndexes(h, 0, "", LEX_MODE_AT_OR_AFTER, nullptr, hw);
       },
       "apfel"},
      {"next from nothing",
       [](long h, char* hw) {
         LexSetCursor(h, 0, "");
         return DictGetNextLemmaIndexes(h, 0, nullptr, hw);
       },
       "apfel"},
      {"previous from nothing",
       [](long h, char* hw) {
         LexSetCursor(h, 0, "");
         return DictGetPrevLemmaIndexes(h, 0, nullptr, hw);
       },
       ""},
      // The last headword of all, and a walk back from it.
      {"at or before the end",
       [](long h, char* hw) {
         return DictGetLemmaIndexes(h, 0, "zzzz", LEX_MODE_AT_OR_BEFORE, nullptr, hw);
       },
       "zaun"},
      {"previous from the end",
       [](long h, char* hw) {
         LexSetCursor(h, 0, "zzzz");
         return DictGetPrevLemmaIndexes(h, 0, nullptr, hw);
       },
       "zaun"},
  };
  return seeks;
}

TEST_F(LemmaOrder, ASeekThatWouldLandPastAHiddenHeadwordNamesTheFileDamaged) {
  for (const std::string& word : kWords) ASSERT_EQ(PutHeadword(0, word), 0) << word;
  DamageWith("SELECT 1");
  for (const Seek& seek : Seeks()) {
    char hw[LEX_MAX_HEADWORD] = "";
    EXPECT_EQ(seek.move(h_, hw), *seek.lands == '\0' ? LEX_NOT_FOUND : 0) << seek.what;
    if (*seek.lands != '\0') {
      EXPECT_STREQ(hw, seek.lands) << seek.what;
    }
    DamageWith("SELECT 1");
  }
  DamageWith(kByteOrder);
  for (const Seek& seek : Seeks()) {
    char hw[LEX_MAX_HEADWORD] = "";
    EXPECT_EQ(seek.move(h_, hw), LEX_E_FORMAT) << seek.what << " answered " << hw;
    // Named once; the walk has no next headword to trust after it, nor another seek.
    EXPECT_NE(DictGetNextLemmaIndexes(h_, 0, nullptr, hw), 0) << seek.what;
    hw[0] = '\0';
    const int again = DictGetLemmaIndexes(h_, 0, "b", LEX_MODE_AT_OR_AFTER, nullptr, hw);
    EXPECT_NE(again, 0) << seek.what;
    if (again == LEX_E_FORMAT) {
      EXPECT_STRNE(hw, "") << seek.what << ": damage without a name";
    }
    DamageWith("SELECT 1");
  }
  // Found first by another reader (an exact look-up that a caller may not pass on): every
  // seek names it all the same, where the engine's order puts the seek, and a caller that
  // steps on past what is named reaches the end.
  DamageWith(kByteOrder);
  EXPECT_EQ(LookUp(h_, "Haus"), LEX_E_FORMAT);
  for (const Seek& seek : Seeks()) {
    char hw[LEX_MAX_HEADWORD] = "";
    EXPECT_EQ(seek.move(h_, hw), LEX_E_FORMAT) << seek.what << " answered " << hw;
    if (*seek.lands != '\0') {
      EXPECT_STREQ(hw, seek.lands) << seek.what;
    }
    int steps = 0;
    while (steps < 50 && DictGetNextLemmaIndexes(h_, 0, nullptr, hw) != LEX_NOT_FOUND) ++steps;
    EXPECT_LT(steps, 50) << seek.what << ": the walk did not end";
  }
}

// The spellings near a word offer a headword by its spelling row, then look it up: a
// headword the index hides is not left out of the offer without a word.
TEST_F(LemmaOrder, ASpellingSearchMeetingAHiddenHeadwordNamesTheFileDamaged) {
  for (const std::string& word : kWords) ASSERT_EQ(PutHeadword(0, word), 0) << word;
  const auto similar = [this](std::vector<std::string>& found) {
    found.clear();
    return LexVisitSimilarHeadwords(
        h_, 0, "Hous", 2,
        [](void* context, const char* headword, int length, int) {
          static_cast<std::vector<std::string>*>(context)->emplace_back(
              headword, static_cast<size_t>(length));
          return 0;
        },
        &found);
  };
  std::vector<std::string> found;
  DamageWith("SELECT 1");
  EXPECT_EQ(similar(found), 0);
  EXPECT_NE(std::find(found.begin(), found.end(), "Haus"), found.end())
      << testing::PrintToString(found);
  // A spelling left behind by a headword gone is passed over, in a file in order.
  DamageWith("DELETE FROM lemma WHERE CAST(headword AS BLOB) = CAST('Haus' AS BLOB)");
  EXPECT_EQ(similar(found), 0);
  EXPECT_EQ(found, std::vector<std::string>{}) << testing::PrintToString(found);
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  DamageWith(kByteOrder);
  EXPECT_EQ(similar(found), LEX_E_FORMAT) << testing::PrintToString(found);
}

TEST_F(LemmaOrder, NoWriteGoesIntoAFileInAnotherOrder) {
  for (const std::string& word : kWords) ASSERT_EQ(PutHeadword(0, word), 0) << word;
  DamageWith(kByteOrder);
  // The first move of the session: a headword the file does not hold, which the index alone
  // would take.
  EXPECT_EQ(PutHeadword(0, "Neu"), LEX_E_FORMAT);
  EXPECT_EQ(RowsOf(Path("user.lxd"), "Neu"), 0);
  // The same again is refused the same way.
  EXPECT_EQ(PutHeadword(0, "Neu"), LEX_E_FORMAT);
  EXPECT_EQ(RowsOf(Path("user.lxd"), "Neu"), 0);
  // Read as it stands: an exact look-up of a headword the index reaches still answers.
  DamageWith("SELECT 1");
  EXPECT_EQ(LookUp(h_, "kamm"), 0);
}

// Random headwords of both cases, stored in the engine's order or rebuilt in byte order:
// every seek answers what the engine's order says, or names the file damaged, and a file in
// order is never named damaged. LEX_ORDER_ROUNDS sets the rounds (a few in CI).
TEST_F(LemmaOrder, EverySeekAnswersRightOrNamesTheFileDamaged) {
  const char* env = std::getenv("LEX_ORDER_ROUNDS");
  const int rounds = env != nullptr ? std::max(1, std::atoi(env)) : 3;
  std::mt19937 random(110);
  auto less = [](const std::string& a, const std::string& b) {
    return lexstore::CollateHeadwords(
               reinterpret_cast<const unsigned char*>(a.data()), static_cast<int>(a.size()),
               reinterpret_cast<const unsigned char*>(b.data()), static_cast<int>(b.size())) < 0;
  };
  for (int round = 0; round < rounds; ++round) {
    for (const bool byteOrder : {false, true}) {
      DamageWith("DELETE FROM lemma; DELETE FROM spelling");
      std::vector<std::string> words;
      for (int i = 0; i < 12; ++i) {
        std::string word;
        for (int k = 0; k < 3; ++k) word += static_cast<char>('a' + random() % 4);
        if (random() % 2 == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
        if (std::find(words.begin(), words.end(), word) != words.end()) continue;
        words.push_back(word);
        ASSERT_EQ(PutHeadword(0, word), 0) << word;
      }
      std::sort(words.begin(), words.end(), less);
      DamageWith(byteOrder ? kByteOrder : "SELECT 1");
      for (const std::string& probe : words) {
        for (const std::string& at : {probe, probe + "a"}) {
          char hw[LEX_MAX_HEADWORD] = "";
          const int rc = DictGetLemmaIndexes(h_, 0, at.c_str(), LEX_MODE_AT_OR_AFTER, nullptr, hw);
          const auto want = std::lower_bound(words.begin(), words.end(), at, less);
          if (rc == LEX_E_FORMAT && byteOrder) {
            DamageWith("SELECT 1");
            continue;
          }
          if (want == words.end()) {
            EXPECT_EQ(rc, LEX_NOT_FOUND) << at << " answered " << hw;
          } else {
            EXPECT_EQ(rc, 0) << at;
            EXPECT_EQ(std::string(hw), *want) << at << (byteOrder ? " (byte order)" : "");
          }
        }
      }
    }
  }
}

// The first move of a session on a big file in order reads the pages it touches, not the
// whole index: each counted from a session whose first exact look-up (of a headword the
// file holds) has read the schema and the way into the index.
TEST_F(LemmaOrder, AFirstMoveReadsWhatItTouchesNotTheWholeIndex) {
  constexpr int kHeadwords = 40000;
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  for (int i = 0; i < kHeadwords; ++i) {
    const std::string word = (i % 2 == 0 ? "Wort" : "wort") + std::to_string(100000 + i);
    ASSERT_EQ(PutHeadword(0, word), 0) << word;
  }
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  const SyncCountingVfs counting;
  ASSERT_TRUE(counting.Registered());
  const auto fileBytes = [this] {
    std::error_code ignored;
    const auto wal = std::filesystem::file_size(Path("user.lxd") + "-wal", ignored);
    return static_cast<long long>(std::filesystem::file_size(Path("user.lxd")) +
                                  (ignored ? 0 : wal));
  };
  const struct {
    const char* what;
    std::function<int(long)> move;
  } moves[] = {
      {"at or after",
       [](long h) {
         char hw[LEX_MAX_HEADWORD] = "";
         return DictGetLemmaIndexes(h, 0, "wort120000a", LEX_MODE_AT_OR_AFTER, nullptr, hw);
       }},
      {"at or before",
       [](long h) {
         char hw[LEX_MAX_HEADWORD] = "";
         return DictGetLemmaIndexes(h, 0, "Wort120000a", LEX_MODE_AT_OR_BEFORE, nullptr, hw);
       }},
      {"20 steps from a cursor",
       [](long h) {
         char hw[LEX_MAX_HEADWORD] = "";
         LexSetCursor(h, 0, "wort130000");
         int rc = 0;
         for (int i = 0; i < 20 && rc == 0; ++i) rc = DictGetNextLemmaIndexes(h, 0, nullptr, hw);
         return rc;
       }},
      {"20 steps back from the end",
       [](long h) {
         char hw[LEX_MAX_HEADWORD] = "";
         LexSetCursor(h, 0, "zzz");
         int rc = 0;
         for (int i = 0; i < 20 && rc == 0; ++i) rc = DictGetPrevLemmaIndexes(h, 0, nullptr, hw);
         return rc;
       }},
      {"a look-up that misses",
       [](long h) { return LookUp(h, "wort120000a") == LEX_NOT_FOUND ? 0 : 1; }},
      {"a new headword",
       [](long h) {
         return DictUpdateLemmaIndexes(h, 0, "wort120000a",
                                       "wort120000a\x01"
                                       "1");
       }},
      {"a headword held",
       [](long h) {
         return DictUpdateLemmaIndexes(h, 0, "Wort125000",
                                       "Wort125000\x01"
                                       "2");
       }},
      {"a delete", [](long h) { return DictDeleteLemmaIndexes(h, 0, "wort125001"); }},
  };
  for (const auto& move : moves) {
    DamageWith("SELECT 1");
    ASSERT_EQ(LookUp(h_, "Wort110000"), 0);
    const long long whole = fileBytes();
    const long long before = counting.DataBytesRead();
    EXPECT_EQ(move.move(h_), 0) << move.what;
    const long long read = counting.DataBytesRead() - before;
    // A few pages of the index and of the tables beside it, against a file of hundreds.
    EXPECT_LT(read, 32 * 4096) << move.what << ": " << read << " bytes of " << whole;
    EXPECT_LT(read * 16, whole) << move.what << ": " << read << " bytes of " << whole;
  }
}

}  // namespace
}  // namespace lexstore_test
