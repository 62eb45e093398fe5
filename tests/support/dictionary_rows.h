#pragma once
// A dictionary file as its rows, read past the engine with a plain SQLite connection: every
// table's rows as text, to see that a refused store left the file as it was; and damage
// planted in one translation's records as a failing disk or another program's bug leaves
// it (a line feed with a record behind it, which no reader takes for whole).
//
//   const std::string before = testsupport::DictionaryRows(path);
//   ... a store that must be refused ...
//   EXPECT_EQ(testsupport::DictionaryRows(path), before);

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

// A stand-in for the engine's collation of headwords: a plain connection cannot read the
// lemma table without one.
inline int DictionaryRowsByteOrder(void*, int n1, const void* a, int n2, const void* b) {
  const int c = std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
  return c != 0 ? c : n1 - n2;
}

inline std::string DictionaryRows(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << path;
    return {};
  }
  sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr, &DictionaryRowsByteOrder);
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &st,
                     nullptr);
  while (st != nullptr && sqlite3_step(st) == SQLITE_ROW)
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  std::string out;
  for (const std::string& table : tables) {
    out += "[" + table + "]\n";
    // Ordered by every column: the rows as a set, whatever order the file keeps them in.
    sqlite3_stmt* rows = nullptr;
    const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY 1, 2";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
      sqlite3_finalize(rows);
      rows = nullptr;
      const std::string one = "SELECT * FROM \"" + table + "\" ORDER BY 1";
      if (sqlite3_prepare_v2(db, one.c_str(), -1, &rows, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot read " << table << ": " << sqlite3_errmsg(db);
    }
    while (rows != nullptr && sqlite3_step(rows) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(rows); ++c) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows, c));
        out += c == 0 ? "" : "|";
        out.append(bytes != nullptr ? bytes : "",
                   static_cast<std::size_t>(sqlite3_column_bytes(rows, c)));
      }
      out += "\n";
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return out;
}

// Breaks the records of the translation whose text holds `text`: a line feed with a
// record behind it, written past the engine. The number of translations changed.
inline int DamageTranslation(const std::string& path, const std::string& text) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return 0;
  }
  const std::string sql =
      "UPDATE transfer SET parts=CAST(replace(CAST(parts AS TEXT),'" + text + "','" + text +
      "'||char(10)||'x') AS BLOB) WHERE CAST(parts AS TEXT) LIKE '%" + text + "%'";
  const int changed = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
                          ? sqlite3_changes(db)
                          : 0;
  sqlite3_close(db);
  return changed;
}

}  // namespace testsupport
