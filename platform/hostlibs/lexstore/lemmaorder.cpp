#include "platform/hostlibs/lexstore/lemmaorder.h"

#include <sqlite3.h>

#include <string>

#include "platform/hostlibs/lexstore/lexcollation.h"
#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/lexspelling.h"

namespace lexstore {
namespace {

// The spelling table names the headword (false too for a file without the table).
bool SpellingHolds(Database& db, std::string_view headword) {
  auto st = db.Prepare("SELECT 1 FROM spelling WHERE len = ? AND key = ? AND headword = ?");
  if (!st) return false;
  const std::string key = SpellingKey(headword);
  st->BindInt(1, static_cast<long long>(key.size()));
  st->BindBlobInPlace(2, key.data(), static_cast<int>(key.size()));
  st->BindBlobInPlace(3, headword.data(), static_cast<int>(headword.size()));
  return st->Step() == SQLITE_ROW;
}

// A row of the headword, found by comparing the bytes of every row: no order is used.
bool ScanFinds(Database& db, std::string_view headword) {
  auto st = db.Prepare("SELECT 1 FROM lemma WHERE CAST(headword AS BLOB) = ? LIMIT 1");
  if (!st) return false;
  st->BindBlobInPlace(1, headword.data(), static_cast<int>(headword.size()));
  return st->Step() == SQLITE_ROW;
}

}  // namespace

bool HiddenFromLookUp(Database& db, std::string_view headword) {
  if (!SpellingHolds(db, headword) || !ScanFinds(db, headword)) return false;
  db.NoteDisorder(headword);
  return true;
}

bool HiddenFromWrite(Database& db, std::string_view headword) {
  // A file without the spelling table (it could not be added yet) is not scanned at every
  // new headword.
  if (!SpellingHolds(db, headword) || !ScanFinds(db, headword)) return false;
  db.NoteDisorder(headword);
  return true;
}

bool IndexOutOfOrder(Database& db, std::string* named) {
  if (db.Disordered()) {
    if (named != nullptr) *named = db.DisorderNamed();
    return true;
  }
  if (db.OrderChecked()) return false;
  auto st = db.Prepare("SELECT headword FROM lemma ORDER BY headword");
  if (!st) return false;
  std::string before;
  bool first = true;
  int rc = st->Step();
  for (; rc == SQLITE_ROW; rc = st->Step()) {
    const std::string_view row = st->ColumnText(0);
    if (!first && WalkedBackwards(true, before, row)) {
      db.NoteDisorder(before);
      if (named != nullptr) *named = before;
      return true;
    }
    before.assign(row);
    first = false;
  }
  // A read cut short (a stop, an I/O error) proves nothing: the next seek reads again.
  if (rc == SQLITE_DONE) db.NoteOrderChecked();
  return false;
}

std::string WhereASeekLands(Database& db, std::string_view text, bool forward, bool inclusive,
                            std::string fallback) {
  // The unary + keeps the column's collation but not its index: a scan and a sort.
  static constexpr const char* kSql[2][2] = {
      {"SELECT headword FROM lemma WHERE +headword < ? ORDER BY +headword DESC LIMIT 1",
       "SELECT headword FROM lemma WHERE +headword <= ? ORDER BY +headword DESC LIMIT 1"},
      {"SELECT headword FROM lemma WHERE +headword > ? ORDER BY +headword LIMIT 1",
       "SELECT headword FROM lemma WHERE +headword >= ? ORDER BY +headword LIMIT 1"}};
  auto st = db.Prepare(kSql[forward ? 1 : 0][inclusive ? 1 : 0]);
  if (!st) return fallback;
  st->BindTextInPlace(1, text);  // text outlives st
  if (st->Step() != SQLITE_ROW || st->ColumnText(0).empty()) return fallback;
  return std::string(st->ColumnText(0));
}

bool WalkedBackwards(bool forward, std::string_view from, std::string_view to) {
  const int order = CollateHeadwords(
      reinterpret_cast<const unsigned char*>(from.data()), static_cast<int>(from.size()),
      reinterpret_cast<const unsigned char*>(to.data()), static_cast<int>(to.size()));
  return forward ? order >= 0 : order <= 0;
}

}  // namespace lexstore
