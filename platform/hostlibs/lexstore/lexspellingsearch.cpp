// The search for headwords spelt like a word: over the spelling table where the file has
// one, else over every headword (a file made before the table, opened for reading only).
// Both hand out the same headwords; only the order differs.
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "platform/hostlibs/lexstore/lemmaorder.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexspelling.h"

using namespace lexstore;

namespace {

constexpr int kMostEdits = 3;

// SQLite's step result of a read, or LEX_E_FORMAT for a damaged row or an index in another
// order. A row whose headword the file does not hold (left behind by a damaged file) is
// passed over: only a headword that a look-up finds is offered.
int SearchTable(Database& db, SpellingMatcher& matcher, long keyLength, int maxEdits,
                LexSimilarVisitor visit, void* context) {
  auto st = db.Prepare(
      "SELECT key, headword FROM spelling WHERE len BETWEEN ? AND ? ORDER BY len, key, headword");
  if (!st) return -1;  // no table of the expected shape: the caller walks the headwords
  st->BindInt(1, keyLength - maxEdits);
  st->BindInt(2, keyLength + maxEdits);
  for (;;) {
    const int step = st->Step();
    if (step == SQLITE_DONE) return LEX_OK;
    if (step != SQLITE_ROW) return db.LastError();
    const std::string_view headword = st->ColumnText(1);
    if (headword.empty() || headword.size() >= LEX_MAX_HEADWORD) return LEX_E_FORMAT;
    const int edits = matcher.Edits(st->ColumnText(0));
    if (edits > maxEdits) continue;
    auto held = db.Prepare("SELECT 1 FROM lemma WHERE headword = ?");
    if (!held) return db.LastError();
    held->BindText(1, headword);
    const int found = held->Step();
    // Left behind, or hidden by an index in another order: the latter names the file damaged
    // rather than leaving the headword out of the list without a word.
    if (found == SQLITE_DONE && HiddenFromLookUp(db, headword)) {
      db.SetCursor(headword);  // names it, as a look-up of it would
      return LEX_E_FORMAT;
    }
    if (found == SQLITE_DONE) continue;
    if (found != SQLITE_ROW) return db.LastError();
    if (visit(context, headword.data(), static_cast<int>(headword.size()), edits) != 0)
      return LEX_OK;
  }
}

int SearchHeadwords(Database& db, SpellingMatcher& matcher, int maxEdits, LexSimilarVisitor visit,
                    void* context) {
  auto st = db.Prepare("SELECT headword FROM lemma ORDER BY headword");
  if (!st) return db.LastError();
  for (;;) {
    const int step = st->Step();
    if (step == SQLITE_DONE) return LEX_OK;
    if (step != SQLITE_ROW) return db.LastError();
    const std::string_view headword = st->ColumnText(0);
    const int edits = matcher.Edits(SpellingKey(headword));
    if (edits > maxEdits) continue;
    if (visit(context, headword.data(), static_cast<int>(headword.size()), edits) != 0)
      return LEX_OK;
  }
}

}  // namespace

extern "C" {

int LexSpellingKey(const char* text, char* key) {
  if (text == nullptr || key == nullptr || std::strlen(text) >= LEX_MAX_HEADWORD)
    return LEX_E_ARGUMENT;
  const std::string out = SpellingKey(text);
  if (out.size() >= LEX_MAX_HEADWORD) return LEX_E_TOO_LONG;
  CopyOut(key, out);
  return LEX_OK;
}

int LexVisitSimilarHeadwords(long handle, int dict, const char* word, int maxEdits,
                             LexSimilarVisitor visit, void* context) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (word == nullptr || word[0] == '\0' || std::strlen(word) >= LEX_MAX_HEADWORD ||
      visit == nullptr || maxEdits < 0 || maxEdits > kMostEdits)
    return LEX_E_ARGUMENT;
  db->keys().ReadRange(LEX_KEYS_HEADWORDS, word);
  const std::string key = SpellingKey(word);
  SpellingMatcher matcher(key, maxEdits);
  rc = SearchTable(*db, matcher, static_cast<long>(key.size()), maxEdits, visit, context);
  if (rc != -1) return rc;
  SpellingMatcher walker(key, maxEdits);
  return SearchHeadwords(*db, walker, maxEdits, visit, context);
}

}  // extern "C"
