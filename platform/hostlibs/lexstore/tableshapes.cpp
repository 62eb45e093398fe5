// Each probe reads one row, the first under the name, and answers whether it fits: a 0
// names the table. The tests are what the engine itself keeps in each table, so that a
// sound file never fails them, nor one with a damaged entry (a description holding a NUL is
// that entry's damage, not the table's): the types it binds (a headword as text, a key as a
// blob, the numbers as integers), the field separator every transfer text holds, the sizes
// of a subject record (520 bytes, with a NUL) and of the system record (348). Tables keyed
// alike whose columns the engine leaves free (the target index, the source parts, the forms:
// a blob under a blob key each; the descriptions of translations beside the other tables of a
// blob under a row number) are told from one another only where the other one's rows are
// told: each exchange of two tables leaves one name showing the other's rows, unless the two
// were empty.
#include "platform/hostlibs/lexstore/tableshapes.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore {
namespace {

struct ShapeProbe {
  const char* table;  // the name it reads under; the index's name for an index
  const char* sql;
};

static_assert(LEX_SYSTEM_INTS * 4 == 348 && sizeof(SGRecord) == 520);

constexpr ShapeProbe kProbes[] = {
    // Keyed by a row number. The number column reads as the row's number whatever the row
    // holds: the other columns tell.
    {"lexmeta", "SELECT typeof(name) = 'text' FROM main.lexmeta ORDER BY rowid LIMIT 1"},
    {"sysrec",
     "SELECT id = 1 AND typeof(data) = 'blob' AND length(data) = 348"
     " FROM main.sysrec ORDER BY id LIMIT 1"},
    {"transfer",
     "SELECT typeof(parts) IN ('text', 'blob') AND (length(parts) = 0 OR instr(parts, x'01') > 0)"
     " FROM main.transfer ORDER BY num LIMIT 1"},
    {"tdesc", "SELECT typeof(text) IN ('text', 'blob') FROM main.tdesc ORDER BY num LIMIT 1"},
    {"sg",
     "SELECT typeof(rec) = 'blob' AND length(rec) = 520 AND instr(rec, x'00') > 0"
     " FROM main.sg ORDER BY pos LIMIT 1"},
    // Its rows hold nothing beside their number, which reads the same from any table: the
    // size of what its first page's rows hold tells (a record of one empty column).
    {"tnumstale",
     "SELECT mx_payload <= 2 FROM dbstat('main')"
     " WHERE name = 'tnumstale' AND pagetype = 'leaf' LIMIT 1"},
    // Keyed by their columns.
    {"lemma",
     "SELECT typeof(headword) = 'text' AND typeof(idx) IN ('text', 'blob')"
     " FROM main.lemma ORDER BY headword LIMIT 1"},
    {"target",
     "SELECT typeof(lemma) = 'blob' AND typeof(idx) IN ('text', 'blob')"
     " FROM main.target ORDER BY lemma LIMIT 1"},
    {"source",
     "SELECT typeof(key) = 'blob' AND typeof(parts) IN ('text', 'blob')"
     " FROM main.source ORDER BY key LIMIT 1"},
    {"forms",
     "SELECT typeof(form) = 'blob' AND typeof(base) IN ('text', 'blob')"
     " FROM main.forms ORDER BY form LIMIT 1"},
    {"sdesc",
     "SELECT typeof(key) IN ('text', 'blob') AND typeof(num) = 'integer'"
     " AND typeof(text) IN ('text', 'blob') FROM main.sdesc ORDER BY key, num LIMIT 1"},
    {"spelling",
     "SELECT typeof(len) = 'integer' AND typeof(key) = 'blob'"
     " AND typeof(headword) IN ('text', 'blob')"
     " FROM main.spelling ORDER BY len, key, headword LIMIT 1"},
    {"tnum",
     "SELECT typeof(num) = 'integer' AND typeof(part) = 'integer'"
     " AND typeof(times) = 'integer' FROM main.tnum ORDER BY num, part LIMIT 1"},
    // The indexes, read alone (each holds what the query asks).
    {"sqlite_autoindex_lexmeta_1",
     "SELECT typeof(name) = 'text' FROM main.lexmeta"
     " INDEXED BY sqlite_autoindex_lexmeta_1 ORDER BY name LIMIT 1"},
    {"tnumpart",
     "SELECT typeof(part) = 'integer' AND typeof(num) = 'integer'"
     " FROM main.tnum INDEXED BY tnumpart ORDER BY part LIMIT 1"},
};

// A probe that does not prepare (a table of a later script the file lacks, a library
// without dbstat) or whose step fails reads as none: SQLite's own error names such damage
// where it is met.
FirstRow Probe(sqlite3* db, const ShapeProbe& probe) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, probe.sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return FirstRow::kNone;
  }
  FirstRow row = FirstRow::kNone;
  if (sqlite3_step(st) == SQLITE_ROW)
    row = sqlite3_column_int(st, 0) != 0 ? FirstRow::kOwn : FirstRow::kForeign;
  sqlite3_finalize(st);
  return row;
}

}  // namespace

std::vector<std::string> TablesNotTheirOwn(sqlite3* db) {
  std::vector<std::string> foreign;
  for (const ShapeProbe& probe : kProbes)
    if (Probe(db, probe) == FirstRow::kForeign) foreign.emplace_back(probe.table);
  return foreign;
}

FirstRow ProbeFirstRow(sqlite3* db, const char* table) {
  for (const ShapeProbe& probe : kProbes)
    if (std::strcmp(probe.table, table) == 0) return Probe(db, probe);
  return FirstRow::kNone;
}

}  // namespace lexstore
