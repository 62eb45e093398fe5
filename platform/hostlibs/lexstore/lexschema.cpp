// The engine's own schema, as SQLite keeps it, is found by running the engine's scripts on an
// empty database in memory: the texts compared are those SQLite stores for them (its own
// spacing, no IF NOT EXISTS), not a copy kept by hand that could drift from the scripts.
#include "platform/hostlibs/lexstore/lexschema.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/lexspelling.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/schematext.h"
#include "platform/hostlibs/lexstore/transfernumbers.h"

namespace lexstore {
namespace {

thread_local std::string t_schemaRefusal;

struct SchemaObject {
  std::string type;
  std::string table;
  std::optional<std::string> sql;  // none for an index SQLite makes for a key
  const char* script = nullptr;    // the script that makes it
  // The same object typed again with other spacing is the same.
  bool operator==(const SchemaObject& other) const {
    return type == other.type && table == other.table && sql.has_value() == other.sql.has_value() &&
           (!sql || SameSchemaText(*sql, *other.sql));
  }
};
using SchemaObjects = std::map<std::string, SchemaObject>;  // by name

std::optional<std::string> SchemaText(sqlite3_stmt* st, int column) {
  const auto* text = sqlite3_column_text(st, column);
  if (text == nullptr) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
}

constexpr const char* kReadSchema = "SELECT type, name, tbl_name, sql FROM main.sqlite_master";

// The tables SQLite itself makes beside a schema: the statistics ANALYZE keeps (read only by
// its query planner) and the counters of AUTOINCREMENT keys. They run nothing, and a file a
// person analysed to make it faster is theirs to keep.
bool SqliteOwnTable(const std::string& type, const std::string& name) {
  return type == "table" &&
         (name == "sqlite_stat1" || name == "sqlite_stat2" || name == "sqlite_stat3" ||
          name == "sqlite_stat4" || name == "sqlite_sequence");
}

// Takes one row of kReadSchema; an object an earlier script made stays as it made it.
void TakeSchemaObject(SchemaObjects& out, std::string type, std::string name, std::string table,
                      std::optional<std::string> sql, const char* script) {
  if (out.count(name) != 0 || SqliteOwnTable(type, name)) return;
  out[std::move(name)] = SchemaObject{std::move(type), std::move(table), std::move(sql), script};
}

// db's main schema; false when it does not read.
bool ReadSchemaObjects(sqlite3* db, SchemaObjects& out, const char* script = nullptr) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, kReadSchema, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    TakeSchemaObject(out, SchemaText(st, 0).value_or(""), SchemaText(st, 1).value_or(""),
                     SchemaText(st, 2).value_or(""), SchemaText(st, 3), script);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

// The same through the engine's connection, in the snapshot its other reads share.
bool ReadSchemaObjects(Database& db, SchemaObjects& out) {
  auto st = db.Prepare(kReadSchema);
  if (!st) return false;
  int rc = SQLITE_OK;
  while ((rc = st->Step()) == SQLITE_ROW) {
    std::optional<std::string> sql;
    if (st->ColumnBlob(3) != nullptr || st->ColumnBytes(3) > 0) sql.emplace(st->ColumnText(3));
    TakeSchemaObject(out, std::string(st->ColumnText(0)), std::string(st->ColumnText(1)),
                     std::string(st->ColumnText(2)), std::move(sql), nullptr);
  }
  return rc == SQLITE_DONE;
}

int SchemaSameBytes(void*, int lengthA, const void* a, int lengthB, const void* b) {
  const int common = std::memcmp(a, b, static_cast<std::size_t>(std::min(lengthA, lengthB)));
  return common != 0 ? common : lengthA - lengthB;
}

// What the engine's scripts make, found once per process: they are constants.
const SchemaObjects& EngineObjects() {
  static const SchemaObjects objects = [] {
    SchemaObjects made;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) ==
            SQLITE_OK &&
        sqlite3_create_collation_v2(db, "LEXCOLL", SQLITE_UTF8, nullptr, SchemaSameBytes,
                                    nullptr) == SQLITE_OK) {
      // A former build's objects last: a file may hold them or not.
      for (const char* script : {kDictionarySchema, kSpellingSchema, kTransferNumberSchema,
                                 kFormerTransferNumberIndex}) {
        if (sqlite3_exec(db, script, nullptr, nullptr, nullptr) != SQLITE_OK ||
            !ReadSchemaObjects(db, made, script)) {
          made.clear();
          break;
        }
      }
    }
    sqlite3_close(db);
    return made;
  }();
  return objects;
}

const char* SchemaKindWord(const std::string& type) {
  if (type == "table") return "table";
  if (type == "index") return "index";
  if (type == "trigger") return "trigger";
  if (type == "view") return "view";
  return "schema object";
}

// The kind with its article: "an index", "a view".
std::string ASchemaKind(const std::string& type) {
  const std::string kind = SchemaKindWord(type);
  return (kind[0] == 'i' ? "an " : "a ") + kind;
}

// The first object of found the engine does not make as it stands, in words; empty when
// there is none. An object of another kind under one of the engine's names (a view in place
// of a table) is named first: what the engine reads through that name is not its own.
std::string ForeignSchemaObject(const SchemaObjects& found, const SchemaObjects& engine) {
  for (const auto& [name, object] : found) {
    const auto own = engine.find(name);
    if (own != engine.end() && own->second.type != object.type)
      return "the dictionary file holds " + ASchemaKind(object.type) + " \"" + name +
             "\" in place of the " + SchemaKindWord(own->second.type) +
             " this program made; it is only read as it stands, not written";
  }
  for (const auto& [name, object] : found) {
    const auto own = engine.find(name);
    std::string cause;
    if (own == engine.end()) {
      cause = "the dictionary file holds " + ASchemaKind(object.type) + " \"" + name +
              "\" that this program did not make";
    } else if (!(own->second == object)) {
      cause = std::string("the dictionary file holds the ") + SchemaKindWord(own->second.type) +
              " \"" + name + "\" changed from what this program made";
    }
    if (!cause.empty()) return cause + "; it is only read as it stands, not written";
  }
  return {};
}

}  // namespace

int VerifySchema(sqlite3* db) {
  SchemaObjects found;
  const SchemaObjects& engine = EngineObjects();
  if (engine.empty()) return LEX_E_IO;
  if (!ReadSchemaObjects(db, found)) return LEX_E_FORMAT;
  std::string cause = ForeignSchemaObject(found, engine);
  if (cause.empty()) return LEX_OK;
  t_schemaRefusal = std::move(cause);
  return LEX_E_SCHEMA;
}

void ReadSchemaAsItStands(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

int OneRowWritten(Database& db, int step) {
  if (step != SQLITE_DONE) return db.LastError();
  if (db.Changes() == 1) return LEX_OK;
  t_schemaRefusal =
      "the dictionary file's own schema kept a row from being written; nothing was stored";
  return LEX_E_SCHEMA;
}

namespace {

bool SchemaHoldsScript(const SchemaObjects& found, const char* script) {
  const SchemaObjects& engine = EngineObjects();
  if (engine.empty() || !ForeignSchemaObject(found, engine).empty()) return false;
  for (const auto& [name, object] : engine)
    if (object.script == script && found.count(name) == 0) return false;
  return true;
}

}  // namespace

bool SchemaStandsWith(sqlite3* db, const char* script) {
  SchemaObjects found;
  return ReadSchemaObjects(db, found) && SchemaHoldsScript(found, script);
}

bool SchemaStandsWith(Database& db, const char* script) {
  SchemaObjects found;
  return ReadSchemaObjects(db, found) && SchemaHoldsScript(found, script);
}

std::vector<std::string> EngineTableNames() {
  std::vector<std::string> names;
  for (const auto& [name, object] : EngineObjects())
    if (object.type == "table") names.push_back(name);
  return names;
}

std::string TableStoodInFor(sqlite3* db) {
  SchemaObjects found;
  if (!ReadSchemaObjects(db, found)) return {};
  for (const auto& [name, object] : EngineObjects()) {
    if (object.type != "table") continue;
    const auto at = found.find(name);
    // A file from before the later scripts lacks their tables until its first write.
    if (at == found.end() && object.script == kDictionarySchema)
      return "it lacks the table \"" + name + "\" this program made";
    if (at != found.end() && at->second.type != "table")
      return "it holds " + ASchemaKind(at->second.type) + " \"" + name +
             "\" in place of the table this program made";
  }
  return {};
}

bool SchemaHoldsAsMade(sqlite3* db, const char* name) {
  SchemaObjects found;
  const SchemaObjects& engine = EngineObjects();
  if (!ReadSchemaObjects(db, found)) return false;
  const auto at = found.find(name);
  const auto own = engine.find(name);
  return at != found.end() && own != engine.end() && at->second == own->second;
}

}  // namespace lexstore

const char* LexSchemaRefusal() { return lexstore::t_schemaRefusal.c_str(); }
