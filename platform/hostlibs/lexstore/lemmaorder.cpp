#include "platform/hostlibs/lexstore/lemmaorder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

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

int Order(std::string_view a, std::string_view b) {
  return CollateHeadwords(
      reinterpret_cast<const unsigned char*>(a.data()), static_cast<int>(a.size()),
      reinterpret_cast<const unsigned char*>(b.data()), static_cast<int>(b.size()));
}

}  // namespace

bool HiddenFromLookUp(Database& db, std::string_view headword) {
  if (db.IndexNotItsOwn()) return true;
  // The spelling table is the file's too: emptied or left without the headword's row by
  // hand, it names nothing, and the index where the look-up led is what tells.
  if (!SpellingHolds(db, headword)) return IndexOutOfOrderAround(db, headword);
  if (!ScanFinds(db, headword)) return false;
  db.NoteDisorder(headword);
  return true;
}

bool HiddenFromWrite(Database& db, std::string_view headword) {
  if (db.IndexNotItsOwn()) return true;
  // A file without the spelling table (it could not be added yet) is not scanned at every
  // new headword.
  if (!SpellingHolds(db, headword) || !ScanFinds(db, headword)) return false;
  db.NoteDisorder(headword);
  return true;
}

bool IndexOutOfOrderAround(Database& db, std::string_view text, std::string* named) {
  // An index reading another table's rows has no headword to name: named where it stands.
  if (db.IndexNotItsOwn()) {
    if (named != nullptr) named->assign(text);
    return true;
  }
  if (db.Disordered()) {
    if (named != nullptr) *named = db.DisorderNamed();
    return true;
  }
  // Inside a stretch the snapshot compared already, nothing is read again.
  if (const auto& seen = db.Ordered(); seen && (!seen->from || Order(*seen->from, text) < 0) &&
                                       (!seen->to || Order(text, *seen->to) < 0))
    return false;
  // From where the index leads a seek of text: the rows it puts before it, nearest first,
  // then those it puts at or after it. The seek bounds each side; SQLite does not compare
  // the rows read after it with text again, so each side is the index as it stands.
  auto st = db.Prepare(
      "SELECT 0, headword FROM (SELECT headword FROM lemma WHERE headword < ?1"
      " ORDER BY headword DESC LIMIT ?2)"
      " UNION ALL SELECT 1, headword FROM (SELECT headword FROM lemma WHERE headword >= ?1"
      " ORDER BY headword LIMIT ?2)");
  if (!st) return false;
  st->BindTextInPlace(1, text);  // text outlives st
  st->BindInt(2, kOrderNeighbours);
  std::vector<std::string> rows;
  std::size_t before = 0;  // rows[0, before) stand before text, nearest first as read
  int rc = st->Step();
  for (; rc == SQLITE_ROW; rc = st->Step()) {
    rows.emplace_back(st->ColumnText(1));
    if (st->ColumnInt(0) == 0) before = rows.size();
  }
  // A read cut short (a stop, an I/O error) proves nothing: the command fails on its own.
  if (rc != SQLITE_DONE) return false;
  std::reverse(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(before));
  // In order: every row after the one before it, and text between the two sides.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool pair = i > 0 && Order(rows[i - 1], rows[i]) >= 0;
    const bool side =
        (i + 1 == before && Order(rows[i], text) >= 0) || (i == before && Order(text, rows[i]) > 0);
    if (!pair && !side) continue;
    const std::string& at = rows[pair ? i - 1 : i];
    db.NoteDisorder(at);
    if (named != nullptr) *named = at;
    return true;
  }
  // A side that read fewer rows than asked reached the index's end.
  const auto limit = static_cast<std::size_t>(kOrderNeighbours);
  Database::OrderedStretch stretch;
  if (before == limit) stretch.from = rows.front();
  if (rows.size() - before == limit) stretch.to = rows.back();
  db.NoteOrdered(std::move(stretch));
  return false;
}

std::string WhereASeekLands(Database& db, std::string_view text, bool forward, bool inclusive,
                            std::string fallback) {
  if (db.IndexForeign()) return fallback;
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
  const int order = Order(from, to);
  return forward ? order >= 0 : order <= 0;
}

}  // namespace lexstore
