// What in a dictionary file a failed statement met. SQLite answers a damaged page, or a
// table whose root page is another table's (exchanged by hand in its schema), with its
// "malformed" result, and a view standing under a table's name with an error: neither names
// the table; a table exchanged with one of the same kind reads without an error, as the
// other's rows (CheckOwnRows). Asked only after such a failure, this looks at the schema and
// reads the first row of each of the engine's tables, so that the reader names the file and
// what in it rather than an entry, or nothing.
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/lexschema.h"
#include "platform/hostlibs/lexstore/tableshapes.h"

namespace lexstore {
namespace filedamage {

// Whether the table's first row reads as a row of a table of its kind: the root page of a
// table of the other kind (keyed by its row number, or by its columns) is "malformed".
bool FirstRowReads(sqlite3* db, const std::string& table) {
  const std::string sql = "SELECT 1 FROM main.\"" + table + "\" LIMIT 1";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return true;  // not a table of the file: the schema's answer covers it
  }
  const int rc = sqlite3_step(st) & 0xFF;
  sqlite3_finalize(st);
  return rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB;
}

// Whether the file holds a table of that name to read (a missing one fails the reader's own
// statement, which names it).
bool HasTable(sqlite3* db, const char* table) {
  const std::string sql = std::string("SELECT 1 FROM main.\"") + table + "\" LIMIT 0";
  sqlite3_stmt* st = nullptr;
  const bool prepared = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
  sqlite3_finalize(st);
  return prepared;
}

std::string Quoted(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += "\"" + names[i] + "\"";
  }
  return out;
}

}  // namespace filedamage

int Database::CheckOwnRows() {
  if (!ownRowsChecked_ && db_ != nullptr) {
    ownRowsChecked_ = true;
    foreignRows_ = !TablesNotTheirOwn(db_).empty();
  }
  if (!foreignRows_) return LEX_OK;
  metDamage_ = true;
  return LEX_E_FORMAT;
}

bool Database::IndexNotItsOwn() {
  if (indexShapeChecked_ || db_ == nullptr) return indexForeign_;
  indexShapeChecked_ = true;
  // One path down the index, beside the seek's own. An index that reads no row may have
  // taken the rows of an empty table, which reads the index's rows now: the check of every
  // table tells (the first write makes it anyway).
  switch (ProbeFirstRow(db_, "lemma")) {
    case FirstRow::kOwn:
      return false;
    case FirstRow::kForeign:
      indexForeign_ = true;
      break;
    case FirstRow::kNone:
      indexForeign_ = filedamage::HasTable(db_, "lemma") && CheckOwnRows() != LEX_OK;
      break;
  }
  if (indexForeign_) {
    metDamage_ = true;
    NoteDisorder({});
  }
  return indexForeign_;
}

const std::string& Database::FileDamage() {
  static const std::string kNone;
  if (!metDamage_ || db_ == nullptr) return kNone;
  if (fileDamage_) return *fileDamage_;
  std::string found = TableStoodInFor(db_);
  if (found.empty()) {
    std::vector<std::string> unread;
    for (const std::string& table : EngineTableNames())
      if (!filedamage::FirstRowReads(db_, table)) unread.push_back(table);
    const auto add = [&unread](std::string table) {
      if (std::find(unread.begin(), unread.end(), table) == unread.end())
        unread.push_back(std::move(table));
    };
    // An index reading none while the spelling table names headwords is named with the table
    // that reads its rows.
    if (indexForeign_ && ProbeFirstRow(db_, "lemma") == FirstRow::kNone &&
        ProbeFirstRow(db_, "spelling") == FirstRow::kOwn)
      add("lemma");
    for (std::string& table : TablesNotTheirOwn(db_)) add(std::move(table));
    if (unread.size() == 1)
      found = "its table " + filedamage::Quoted(unread) +
              " does not read as that table (its pages are damaged, or are another table's)";
    else if (!unread.empty())
      found = "its tables " + filedamage::Quoted(unread) +
              " do not read as those tables (their pages are damaged, or are each other's)";
  }
  fileDamage_ = std::move(found);
  return *fileDamage_;
}

}  // namespace lexstore
