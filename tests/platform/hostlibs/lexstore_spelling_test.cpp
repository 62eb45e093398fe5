// Headwords spelt like a word: the search over the spelling table a dictionary keeps must
// answer exactly what a look at every headword answers, through stores, replacements,
// deletions and aborted transactions, and a file without the table must still be searched
// (and left unwritten when opened for reading).
#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "lexstore_fixture.h"
#include "tests/support/engine_writes.h"

namespace lexstore_test {
namespace {

using Spelling = LexstoreTest;
using Found = std::set<std::pair<std::string, int>>;  // headword, edits

// Searches and walks are compared by these keys. A function that returns a value cannot use
// ASSERT, so a refused word is reported here and the caller goes on with what the buffer holds.
std::string KeyOf(const std::string& word) {
  char key[LEX_MAX_HEADWORD] = {};
  EXPECT_EQ(LexSpellingKey(word.c_str(), key), 0) << word;
  return key;
}

// The whole edit table, without any shortcut.
int PlainEdits(const std::string& a, const std::string& b) {
  // d[i][j] is the fewest edits that turn the first i bytes of a into the first j bytes of b. The
  // edges are pure deletions or insertions, so they hold i and j.
  std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
  // Row by row, so the cells above, to the left and diagonally before are filled when a cell reads
  // them. From "hsus" to "hauf" only the two replacements s to a and s to f cost anything, giving
  // 2.
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j)
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
  }
  return d[a.size()][b.size()];
}

// What a look at every headword of dict finds.
Found ByWalk(long h, int dict, const std::string& word, int maxEdits) {
  // The callback captures nothing, so what it gathers travels through the void pointer handed over
  // after it.
  struct Context {
    std::vector<std::string> words;
  } context;
  LexVisitHeadwords(
      h, dict,
      [](void* c, const char* headword, int length) {
        // Copied by length into strings of the test's own, so the comparison below does not lean
        // on the engine's buffer once the callback has returned.
        static_cast<Context*>(c)->words.emplace_back(headword, static_cast<std::size_t>(length));
        return 0;
      },
      &context);
  Found found;
  // Edits are counted between keys, not between the headwords as typed: "STRASSE" and "Strasse"
  // share the key "strasse" and so lie 0 edits apart.
  const std::string key = KeyOf(word);
  for (const std::string& headword : context.words) {
    const int edits = PlainEdits(key, KeyOf(headword));
    if (edits <= maxEdits) found.emplace(headword, edits);
  }
  return found;
}

// Collects into the same kind of set as ByWalk, so the two compare equal whatever order the engine
// visits in. The edits are the engine's own count, which checks its distances as well as its
// choice of headwords.
Found BySearch(long h, int dict, const std::string& word, int maxEdits) {
  Found found;
  const int rc = LexVisitSimilarHeadwords(
      h, dict, word.c_str(), maxEdits,
      [](void* c, const char* headword, int length, int edits) {
        static_cast<Found*>(c)->emplace(std::string(headword, static_cast<std::size_t>(length)),
                                        edits);
        return 0;
      },
      &found);
  EXPECT_EQ(rc, 0) << word;
  return found;
}

// Words of every kind the engine stores: short and long, capitals, umlauts and ß (which
// write out to two letters), other Windows-1252 letters, apostrophes and marks.
std::vector<std::string> VariedWords(int count, unsigned seed) {
  // Repeated letters come up more often. The literal is split after \xDC because a hex escape
  // takes in every hex digit that follows, and the A and B of the next piece would become part of
  // it.
  static const std::string kLetters =
      "aaabcdeeefghiiklmnnoprrsstuuz"
      "\xE4\xF6\xFC\xDF\xC4\xD6\xDC"
      "ABES\xE9\xC9\x8A\x9A\x9F\xFF\xD7"
      "' -.&#<>";
  // The generator's sequence is fixed by the C++ standard and used without a library distribution,
  // so a seed gives the same words on every platform.
  std::mt19937 random(seed);
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    // Every seventh word has 1 to 40 letters, the others 1 to 9.
    const int length = 1 + static_cast<int>(random() % (i % 7 == 0 ? 40 : 9));
    std::string word;
    for (int k = 0; k < length; ++k) word += kLetters[random() % kLetters.size()];
    words.push_back(word);
  }
  // Near relatives of some, so that searches find something at each distance.
  for (int i = 0; i < count / 4; ++i) {
    // Drawn from the list as it grows, so a relative may itself be changed again and drift further
    // from the first word.
    std::string word = words[random() % words.size()];
    // The position may be one past the end. That is valid for an insertion; the erasing and
    // replacing cases then leave the word alone, and it goes in as a duplicate.
    const std::size_t at = random() % (word.size() + 1);
    switch (random() % 4) {
      case 0:
        word.insert(at, 1, kLetters[random() % kLetters.size()]);
        break;
      case 1:
        if (at < word.size()) word.erase(at, 1);
        break;
      case 2:
        if (at < word.size()) word[at] = kLetters[random() % kLetters.size()];
        break;
      default:
        word =
            "Stra\xDF"
            "e";
    }
    // Erasing the letter of a one-letter word leaves nothing, and an empty word is refused as a
    // search argument.
    if (!word.empty()) words.push_back(word);
  }
  // Different headwords with one key, such as "Masse" and its sharp s form, or "Haeuser" and its
  // umlaut form: a search must report each of them, not one per key.
  words.insert(words.end(), {"Strasse", "STRASSE", "Masse",
                             "Ma\xDF"
                             "e",
                             "Haus", "H\xE4user", "Haeuser", "A", "ab", "\xC4"});
  return words;
}

// Needs at least 60 words, since that many are taken as queries unchecked. ByWalk reads the
// dictionary anew, so words only supplies queries and may name headwords that have since been
// deleted.
void ExpectSameAsWalk(long h, int dict, const std::vector<std::string>& words) {
  std::vector<std::string> queries(words.begin(), words.begin() + 60);
  queries.insert(queries.end(), {"Hsus", "strase", "Mase", "x", "Haeusr", "zzzzzzzzzzzzzzz",
                                 "Stra\xDF"
                                 "en"});
  for (const std::string& query : queries) {
    // 0 to 3 is the whole range the search accepts; BadArgumentsAreRefused checks that -1 and 4
    // are turned away.
    for (int maxEdits = 0; maxEdits <= 3; ++maxEdits)
      ASSERT_EQ(BySearch(h, dict, query, maxEdits), ByWalk(h, dict, query, maxEdits))
          << query << " within " << maxEdits;
  }
}

TEST_F(Spelling, KeysAreLowerCaseWithUmlautsAndSharpSWrittenOut) {
  // \xD7, the multiplication sign, sits among the accented capitals of Windows-1252 but has no
  // small form. Adding 0x20 to it as to its neighbours would wrongly give \xF7, the division sign.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Stra\xDF"
       "e",
       "strasse"},
      {"\xC4\xD6\xDC\xE4\xF6\xFC", "aeoeueaeoeue"},
      {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"},
      {"\xC9t\xE9", "\xE9t\xE9"},
      {"a\xD7"
       "b",
       "a\xD7"
       "b"},
      {"O'Neill & Co.", "o'neill & co."},
  };
  for (const auto& [word, key] : cases) EXPECT_EQ(KeyOf(word), key) << word;
  // Each sharp s writes out to two letters, so this key would need 1200 bytes and a terminator.
  std::string tooLong(600, '\xDF');
  char key[LEX_MAX_HEADWORD];
  EXPECT_EQ(LexSpellingKey(tooLong.c_str(), key), LEX_E_TOO_LONG);
}

TEST_F(Spelling, TheTableAnswersAsAWalkOverEveryHeadword) {
  std::vector<std::string> words = VariedWords(600, 7);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  for (const std::string& word : words) ASSERT_EQ(PutHeadword(0, word), 0) << word;
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  ExpectSameAsWalk(h_, 0, words);
  // Stored again, replaced, deleted, one at a time outside a transaction.
  for (std::size_t i = 0; i < words.size(); i += 5) {
    ASSERT_EQ(PutHeadword(0, words[i]), 0);
    // Deletes words[1], words[11], words[21] and so on. The list holds duplicates, so a word may
    // already be gone, and the result is not checked.
    if (i % 2 == 0 && i + 1 < words.size()) DictDeleteLemmaIndexes(h_, 0, words[i + 1].c_str());
  }
  ExpectSameAsWalk(h_, 0, words);
}

TEST_F(Spelling, AnAbortedTransactionTakesBackTheSpellingsWithTheHeadwords) {
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "Hauf"), 0);
  ASSERT_EQ(DictDeleteLemmaIndexes(h_, 0, "Haus"), 0);
  // The session sees its own uncommitted changes: "haus", 1 edit from "hsus", is gone and "hauf",
  // 2 edits away, is there. After the abort it is the other way round.
  EXPECT_EQ(BySearch(h_, 0, "Hsus", 2), (Found{{"Hauf", 2}}));
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_EQ(BySearch(h_, 0, "Hsus", 2), (Found{{"Haus", 1}}));
}

// A headword's row that cannot be written leaves its spelling as it was, inside a
// transaction (which goes on and keeps the rest) and outside one.
TEST_F(Spelling, AHeadwordRowNotWrittenLeavesItsSpellingAsItWas) {
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  // Each write of these headwords' rows fails, a new row or a stored one changed in place.
  const testsupport::EngineWrites refused(
      [](const std::string& table, const std::string&, const std::string& key) {
        // Only writes to the lemma table are refused. Spelling rows can still be written, so one
        // left standing without its headword would show in the searches below.
        return table == "lemma" && (key == "Hauf" || key == "Haus");
      });
  struct Case {
    const char* name;
    bool inTransaction;
    const char* headword;  // refused
  };
  const Case cases[] = {
      {"a new headword in a transaction", true, "Hauf"},
      {"a stored headword in a transaction", true, "Haus"},
      {"a new headword alone", false, "Hauf"},
      {"a stored headword alone", false, "Haus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.inTransaction) {
      ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    }
    EXPECT_NE(PutHeadword(0, c.headword), 0);
    if (c.inTransaction) {
      // The refused store must not end the transaction: this one still has to succeed and be
      // committed with it.
      ASSERT_EQ(PutHeadword(0, "Maus"), 0);
      ASSERT_EQ(DictEndTransaction(h_, 0), 0);
    }
    EXPECT_EQ(BySearch(h_, 0, "Hauf", 0), Found{});
    EXPECT_EQ(BySearch(h_, 0, "Haus", 0), (Found{{"Haus", 0}}));
    // "maus" is also 2 edits from "hsus" and is stored from the first case on, so the expected set
    // comes from the walk.
    EXPECT_EQ(BySearch(h_, 0, "Hsus", 2), ByWalk(h_, 0, "Hsus", 2));
    char index[LEX_MAX_INDEX] = {};
    EXPECT_EQ(DictGetLemmaIndexes(h_, 0, "Haus", LEX_MODE_EXACT, index, nullptr), 0);
    EXPECT_STREQ(index,
                 "Haus\x01"
                 "1");
  }
  EXPECT_EQ(BySearch(h_, 0, "Maus", 0), (Found{{"Maus", 0}}));
}

// Spelling rows a damaged file holds for headwords it does not (a row left behind, a row
// of another spelling) are never offered: a search finds only headwords a look-up finds.
TEST_F(Spelling, ARowOfAHeadwordTheFileDoesNotHoldIsNeverOffered) {
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  ASSERT_EQ(PutHeadword(0, "Hauf"), 0);
  ASSERT_EQ(DictDeleteLemmaIndexes(h_, 0, "Hauf"), 0);
  LexCloseSession(h_);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path("user.lxd").c_str(), &db), SQLITE_OK);
  // The "hauf" row stands for a headword once stored and deleted; the other two were never stored.
  // The casts matter because SQLite never treats a text value as equal to a blob.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO spelling(len, key, headword) VALUES"
                         " (4, CAST('hauz' AS BLOB), CAST('Hauz' AS BLOB)),"
                         " (4, CAST('hauf' AS BLOB), CAST('Hauf' AS BLOB)),"
                         " (4, CAST('haut' AS BLOB), CAST('Haut' AS BLOB))",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  for (const char* word : {"Hauy", "Hauz", "Hauf", "Haut"}) {
    SCOPED_TRACE(word);
    // Each query is 1 edit from "haus" and at most 1 from every planted key, so a search trusting
    // the spelling table alone would return the planted headwords too.
    EXPECT_EQ(BySearch(h_, 0, word, 2), (Found{{"Haus", 1}}));
    EXPECT_EQ(BySearch(h_, 0, word, 2), ByWalk(h_, 0, word, 2));
  }
}

TEST_F(Spelling, AFileWithoutTheTableIsSearchedAndGetsItWhenOpenedForWriting) {
  const std::vector<std::string> words = VariedWords(300, 11);
  for (const std::string& word : words) ASSERT_EQ(PutHeadword(0, word), 0);
  LexCloseSession(h_);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path("user.lxd").c_str(), &db), SQLITE_OK);
  // The checkpoint moves the write-ahead log into the main file and empties it, so the bytes
  // compared below hold the whole dictionary.
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE spelling; PRAGMA wal_checkpoint(TRUNCATE)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const auto bytes = [this] {
    std::ifstream in(Path("user.lxd"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();

  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, Path("user.lxd").c_str(), LEX_OPEN_READ), 0);
  ExpectSameAsWalk(h_, 0, words);
  LexCloseSession(h_);
  // Compared after the session is closed, so a write made on closing would count as well.
  EXPECT_EQ(bytes(), before) << "a reader wrote";

  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  // A store after the opening shows that the newly made table is also kept up, not just filled
  // once.
  ASSERT_EQ(PutHeadword(0, "Hauf"), 0);
  ExpectSameAsWalk(h_, 0, words);
  LexCloseSession(h_);
  ASSERT_EQ(sqlite3_open(Path("user.lxd").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM spelling", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  const int rows = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  // One row for each distinct headword, not for each key: "Strasse" and "STRASSE" count as two.
  // The added 1 is "Hauf".
  EXPECT_EQ(rows, static_cast<int>(std::set<std::string>(words.begin(), words.end()).size()) + 1);
  ASSERT_EQ(LexCreateSession(&h_), 0);  // for TearDown
}

TEST_F(Spelling, BadArgumentsAreRefused) {
  const auto visit = [](void*, const char*, int, int) { return 0; };
  // As many letters as the headword buffers have bytes, which leaves no room for the terminator.
  const std::string tooLong(LEX_MAX_HEADWORD, 'a');
  for (const auto& [word, maxEdits] : std::vector<std::pair<const char*, int>>{
           {nullptr, 2}, {"", 2}, {tooLong.c_str(), 2}, {"Haus", -1}, {"Haus", 4}})
    EXPECT_EQ(LexVisitSimilarHeadwords(h_, 0, word, maxEdits, visit, nullptr), LEX_E_ARGUMENT);
  EXPECT_EQ(LexVisitSimilarHeadwords(h_, 0, "Haus", 2, nullptr, nullptr), LEX_E_ARGUMENT);
  // The other arguments are good, so this refusal concerns the dictionary number alone.
  EXPECT_EQ(LexVisitSimilarHeadwords(h_, 5, "Haus", 2, visit, nullptr), LEX_E_DICT);
}

}  // namespace
}  // namespace lexstore_test
