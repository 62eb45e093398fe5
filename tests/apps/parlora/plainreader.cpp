/*
 * Reads a dictionary file through SQLite's C interface and hands back what it holds as byte
 * strings. One helper runs a query on a connection of its own and collects the first column; the
 * readers differ in the SQL they pass and in what they make of the bytes. Area records are cut
 * into fixed fields, whose parent links can then be followed, and table rows become hex text that
 * can be compared.
 */
#include "plainreader.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace parloratest {
namespace {

// 8 * 64 + 2 * 4 = 520, so the parent starts at 0, the key at 64 and the first name at 128.
constexpr int kRecordSize = 520;  // parent, key, six names of 64 bytes; two ints

// A field ends at its first NUL, or after 64 bytes when it has none. The record must reach at
// least 64 bytes past the offset.
std::string FieldAt(const unsigned char* record, int offset) {
  const char* at = reinterpret_cast<const char*>(record + offset);
  return std::string(at, strnlen(at, 64));
}

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Each row's first column as bytes, for a query on a file opened read-only.
std::vector<std::string> Blobs(const std::string& path, const char* sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 10000);
    // The headwords' collation, as byte order: enough to read the rows out.
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                               // "ab" against "abc" ties over two bytes, then 2 - 3 puts the
                               // shorter first.
                               const int c =
                                   std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
                               return c != 0 ? c : n1 - n2;
                             });
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(st, 0));
        // SQLite gives a null pointer for NULL and for an empty blob; such a row still counts, as
        // an empty string.
        rows.emplace_back(data != nullptr ? data : "",
                          static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

}  // namespace

std::vector<StoredArea> StoredAreas(const std::string& path) {
  std::vector<StoredArea> areas;
  for (const std::string& rec : Blobs(path, "SELECT rec FROM sg ORDER BY pos")) {
    // Skipping other lengths keeps the fixed offsets below within the bytes.
    if (rec.size() != kRecordSize) continue;
    const auto* bytes = reinterpret_cast<const unsigned char*>(rec.data());
    areas.push_back({FieldAt(bytes, 64), FieldAt(bytes, 0), FieldAt(bytes, 128)});
  }
  return areas;
}

std::vector<std::string> UnrootedAreas(const std::vector<StoredArea>& areas) {
  std::map<std::string, std::string> parents;
  // For keys that fold to the same text, emplace keeps the first one's parent.
  for (const StoredArea& a : areas) parents.emplace(Folded(a.key), Folded(a.parent));
  std::vector<std::string> unrooted;
  for (const auto& [key, parent] : parents) {
    std::string at = parent;
    std::set<std::string> passed{key};
    // The set of passed keys ends a cycle: from a, with parents a to b and b to a, the second
    // arrival at a fails to insert, and a is unrooted.
    while (at != "1root" && !at.empty() && passed.insert(at).second) {
      const auto up = parents.find(at);
      if (up == parents.end()) break;
      at = up->second;
    }
    if (at != "1root" && !at.empty()) unrooted.push_back(key);
  }
  return unrooted;
}

std::vector<std::string> StoredHeadwords(const std::string& path) {
  return Blobs(path, "SELECT CAST(headword AS BLOB) FROM lemma");
}

std::vector<std::string> StoredTransfers(const std::string& path) {
  return Blobs(path, "SELECT parts FROM transfer");
}

std::vector<std::string> StoredRows(const std::string& path) {
  std::vector<std::string> rows;
  for (const std::string& table :
       Blobs(path,
             "SELECT CAST(name AS BLOB) FROM sqlite_master WHERE type = 'table' AND "
             "name NOT IN ('sysrec', 'lexmeta') AND name NOT LIKE 'sqlite%'")) {
    // Each row as one text: hex of every column, joined by the table's name.
    std::vector<std::string> columns;
    for (const std::string& column :
         Blobs(path, ("SELECT CAST(name AS BLOB) FROM pragma_table_info('" + table + "')").c_str()))
      columns.push_back("hex(\"" + column + "\")");
    // A table t with the values 1 and 'x' gives "t: 31 78".
    std::string select = "SELECT CAST('" + table + ":' ";
    for (const std::string& column : columns) select += "|| ' ' || " + column;
    select += " AS BLOB) FROM \"" + table + "\"";
    for (std::string& row : Blobs(path, select.c_str())) rows.push_back(std::move(row));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace parloratest
