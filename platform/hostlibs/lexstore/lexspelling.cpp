/*
 * Keeps a table of folded spelling keys for the headwords and measures how many edits part a key
 * from a candidate. SpellingKey makes the keys everywhere, in C++ and, through the SQL function
 * lexspelling, inside queries. AddSpellingTable fills the table with that function, so
 * RegisterSpellingFunction must come first on the same connection; NoteSpelling and ForgetSpelling
 * then change single rows. SpellingMatcher keeps its work from one candidate to the next, so
 * candidates in sorted order cost least.
 */
#include "platform/hostlibs/lexstore/lexspelling.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/win/charcase.h"

namespace lexstore {
namespace {

void SpellingKeyFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  // SQLite gives a null pointer for an empty blob, hence the "" below. The blob is asked for
  // before its length, as fetching it may convert the value.
  const auto* text = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  const int length = sqlite3_value_bytes(argv[0]);
  const std::string key =
      SpellingKey(std::string_view(text == nullptr ? "" : text, static_cast<std::size_t>(length)));
  // SQLITE_TRANSIENT makes SQLite copy the key, which is destroyed on return.
  sqlite3_result_blob(context, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool HasSpellingTable(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='spelling'",
                         -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  const bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return found;
}

}  // namespace

// Keys of a length are searched together, and the headword makes a row unique: one key
// stands for many spellings ("Masse", "Maße").
const char* const kSpellingSchema =
    "CREATE TABLE spelling(len INTEGER NOT NULL, key BLOB NOT NULL, headword BLOB NOT NULL,"
    " PRIMARY KEY(len, key, headword)) WITHOUT ROWID;";

// Works on Windows-1252 bytes and may lengthen the word: "Maße", four bytes, becomes "masse",
// five. The len column holds the key's length, not the word's.
std::string SpellingKey(std::string_view word) {
  std::string out;
  out.reserve(word.size() + 4);
  for (const char c : word) {
    switch (win::ToLower1252(static_cast<unsigned char>(c))) {
      case 0xE4:
        out += "ae";
        break;
      case 0xF6:
        out += "oe";
        break;
      case 0xFC:
        out += "ue";
        break;
      case 0xDF:
        out += "ss";
        break;
      default:
        out += static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

// Row i, column j holds the edits between the candidate's first i bytes and the key's first j. A
// key of 5 with limit 2 needs 8 rows of 6. Row 0 is the cost of inserting j bytes.
SpellingMatcher::SpellingMatcher(std::string key, int limit)
    : key_(std::move(key)), limit_(limit < 0 ? 0 : limit) {
  // A candidate longer than the key by more than the limit is dismissed before its rows.
  rows_.resize((key_.size() + static_cast<std::size_t>(limit_) + 1) * (key_.size() + 1));
  for (std::size_t j = 0; j <= key_.size(); ++j) Row(0)[j] = static_cast<int>(j);
}

// Returns the edit distance, or limit_ + 1 for anything farther. Rows 0 to computed_ belong to the
// beginning of previous_; after "masse", "massen" needs only row 6.
int SpellingMatcher::Edits(std::string_view candidate) {
  const auto keyLength = static_cast<long>(key_.size());
  const auto length = static_cast<long>(candidate.size());
  // Returns before touching previous_ or the rows, so the next candidate can still build on them.
  if (length > keyLength + limit_ || length + limit_ < keyLength) return limit_ + 1;
  std::size_t shared = 0;
  const std::size_t most = std::min({previous_.size(), candidate.size(), computed_});
  while (shared < most && previous_[shared] == candidate[shared]) ++shared;
  previous_.assign(candidate);
  // Rows past the shared beginning belonged to the candidate before.
  if (deadAt_ != 0 && deadAt_ <= shared) {
    computed_ = std::max(shared, deadAt_);
    return limit_ + 1;
  }
  deadAt_ = 0;
  computed_ = shared;
  for (std::size_t i = computed_ + 1; i <= candidate.size(); ++i) {
    const int* above = Row(i - 1);
    int* row = Row(i);
    row[0] = static_cast<int>(i);
    int least = row[0];
    for (std::size_t j = 1; j <= key_.size(); ++j) {
      const int change = above[j - 1] + (key_[j - 1] == candidate[i - 1] ? 0 : 1);
      row[j] = std::min({above[j] + 1, row[j - 1] + 1, change});
      least = std::min(least, row[j]);
    }
    computed_ = i;
    // Every longer candidate with this beginning is at least as far.
    if (least > limit_) {
      deadAt_ = i;
      return limit_ + 1;
    }
  }
  return std::min(Row(candidate.size())[key_.size()], limit_ + 1);
}

int RegisterSpellingFunction(sqlite3* db) {
  return sqlite3_create_function_v2(db, "lexspelling", 1,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                    SpellingKeyFunction, nullptr, nullptr, nullptr);
}

// Must be called outside a transaction, as BEGIN fails within one. Table and rows commit together,
// so no other connection sees the table unfilled.
int AddSpellingTable(sqlite3* db) {
  if (HasSpellingTable(db)) return SQLITE_OK;
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  // Another connection may have added it while this one waited for the write lock.
  if (!HasSpellingTable(db)) {
    rc = sqlite3_exec(db, kSpellingSchema, nullptr, nullptr, nullptr);
    // The casts and byte lengths match what ChangeSpelling binds, so its deletes find these rows.
    if (rc == SQLITE_OK)
      rc = sqlite3_exec(db,
                        "INSERT OR IGNORE INTO spelling(len, key, headword)"
                        " SELECT length(k), k, CAST(headword AS BLOB) FROM"
                        " (SELECT lexspelling(headword) AS k, headword FROM lemma)",
                        nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // The rollback's own result is dropped, so rc keeps the first failure.
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

namespace {

// Runs one change of the spelling table; a file without the table (one opened while
// another connection held the write lock too long to add it) has nothing to keep.
int ChangeSpelling(Database& db, const char* sql, std::string_view headword,
                   bool* changed = nullptr) {
  if (changed != nullptr) *changed = false;
  auto st = db.Prepare(sql);
  // A statement that fails to prepare with LEX_E_FORMAT is taken as the missing table: success,
  // with changed left false.
  if (!st) return db.LastError() == LEX_E_FORMAT ? LEX_OK : db.LastError();
  const std::string key = SpellingKey(headword);
  st->BindInt(1, static_cast<long long>(key.size()));
  st->BindBlobInPlace(2, key.data(), static_cast<int>(key.size()));
  st->BindBlobInPlace(3, headword.data(), static_cast<int>(headword.size()));
  if (st->Step() != SQLITE_DONE) return db.LastError();
  if (changed != nullptr) *changed = db.Changes() > 0;
  return LEX_OK;
}

}  // namespace

int NoteSpelling(Database& db, std::string_view headword, bool* added) {
  return ChangeSpelling(db, "INSERT OR IGNORE INTO spelling(len, key, headword) VALUES(?, ?, ?)",
                        headword, added);
}

int ForgetSpelling(Database& db, std::string_view headword) {
  return ChangeSpelling(db, "DELETE FROM spelling WHERE len = ? AND key = ? AND headword = ?",
                        headword);
}

}  // namespace lexstore
