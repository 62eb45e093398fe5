// A dictionary file's schema is the engine's own or the file is not written: a trigger, view,
// index or table it did not make (or one of its own with another text) would run inside its
// writes. Such a file is read as it stands, its triggers and views not run; a write whose row
// the file's schema keeps out fails and stores nothing.

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lexstore_fixture.h"
#include "platform/hostlibs/lexstore/lexschema.h"
#include "platform/hostlibs/lexstore/transfernumbers.h"

namespace lexstore_test {
namespace {

using Schema = LexstoreTest;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs sql on the file through a plain connection of the test's own.
void Plant(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << sql;
}

struct Planted {
  const char* name;
  const char* sql;
  const char* named;  // the object the refusal names
};

const Planted kPlanted[] = {
    {"a trigger with the engine's name that keeps every text out",
     "DROP TRIGGER tnumstored; CREATE TRIGGER tnumstored BEFORE INSERT ON transfer BEGIN SELECT "
     "RAISE(IGNORE); END",
     "tnumstored"},
    {"a trigger deleting every description on a store",
     "CREATE TRIGGER wipe AFTER INSERT ON transfer BEGIN DELETE FROM tdesc; DELETE FROM sdesc; "
     "END",
     "wipe"},
    {"a view", "CREATE VIEW joined AS SELECT * FROM lemma a, lemma b, lemma c, lemma d", "joined"},
    {"an extra index", "CREATE INDEX bytext ON tdesc(text)", "bytext"},
    {"an extra table", "CREATE TABLE notes(x)", "notes"},
    {"an engine table with a column added", "ALTER TABLE tdesc ADD COLUMN x", "tdesc"},
    {"the index a former build made, on other columns", "CREATE INDEX tnumpart ON tnum(times)",
     "tnumpart"},
};

// Each planted object: the file is refused for writing with its cause and left byte for byte
// as it was; read, it answers what it holds.
TEST_F(Schema, AFileWithASchemaTheEngineDidNotMakeIsReadNotWritten) {
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0,
                                        "7\t'house'\x01\x01\x01\x01\x01\x01\x01\x01\x01"
                                        "300"),
            0);
  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 300, "building"), 0);
  LexCloseSession(h_);
  h_ = 0;
  const std::string original = Path("user.lxd");
  int made = 0;
  for (const Planted& planted : kPlanted) {
    SCOPED_TRACE(planted.name);
    const std::string path = Path("planted" + std::to_string(made++) + ".lxd");
    std::filesystem::copy_file(original, path);
    Plant(path, planted.sql);
    const std::string before = FileBytes(path);
    long h = 0;
    ASSERT_EQ(LexCreateSession(&h), 0);
    EXPECT_EQ(LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE), LEX_E_SCHEMA);
    EXPECT_NE(std::string(LexSchemaRefusal()).find("\"" + std::string(planted.named) + "\""),
              std::string::npos)
        << LexSchemaRefusal();
    ASSERT_EQ(LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_READ), 0);
    std::vector<char> text(LEX_MAX_TRANSFER_PARTS);
    EXPECT_EQ(DictGetTransferPartsChar(h, 0, 7, text.data()), 0);
    EXPECT_NE(std::string(text.data()).find("'house'"), std::string::npos);
    std::vector<char> description(LEX_MAX_DESCRIPTION);
    EXPECT_EQ(DictGetTransferDescription(h, 0, 300, description.data()), 0);
    EXPECT_STREQ(description.data(), "building");
    EXPECT_EQ(DictUpdateTransferDescription(h, 0, 300, "x"), LEX_E_READ_ONLY);
    LexCloseSession(h);
    EXPECT_EQ(FileBytes(path), before);
  }
}

// A trigger planted while the engine holds the file open for writing (after its schema was
// judged) runs on none of its writes: each store goes through and its row is in the file,
// whether the trigger would keep the row out or wipe every description.
TEST_F(Schema, ATriggerPlantedWhileTheFileIsOpenRunsOnNoneOfTheEnginesWrites) {
  const std::string path = Path("user.lxd");
  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 300, "building"), 0);
  const struct Store {
    const char* table;
    std::function<int()> store;
    const char* stored;  // SQL counting the store's rows
  } stores[] = {
      {"transfer",
       [&] {
         return DictUpdateTransferPartsChar(h_, 0,
                                            "9\t'tree'\x01\x01\x01\x01\x01\x01\x01\x01\x01"
                                            "301");
       },
       "SELECT count(*) FROM transfer WHERE num = 9"},
      {"source",
       [&] {
         return DictUpdateSourcePartsChar(h_, 0,
                                          "baum\t9\x01'baum'\x01"
                                          "3");
       },
       "SELECT count(*) FROM source"},
      {"tdesc", [&] { return DictUpdateTransferDescription(h_, 0, 301, "tree"); },
       "SELECT count(*) FROM tdesc WHERE num = 301"},
      {"lemma", [&] { return PutHeadword(0, "Baum"); }, "SELECT count(*) FROM lemma"},
  };
  const auto count = [&](const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A stand-in for the engine's collation, which the headwords' table names.
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                               const int c =
                                   std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
                               return c != 0 ? c : n1 - n2;
                             });
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
  };
  for (const Store& s : stores) {
    SCOPED_TRACE(s.table);
    for (const bool inTransaction : {false, true}) {
      Plant(path, std::string("CREATE TRIGGER keepout BEFORE INSERT ON ") + s.table +
                      " BEGIN SELECT RAISE(IGNORE); END;"
                      "CREATE TRIGGER wipe AFTER INSERT ON " +
                      s.table + " BEGIN DELETE FROM tdesc; END;");
      if (inTransaction) {
        ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
      }
      EXPECT_EQ(s.store(), 0);
      if (inTransaction) {
        ASSERT_EQ(DictEndTransaction(h_, 0), 0);
      }
      Plant(path, "DROP TRIGGER keepout; DROP TRIGGER wipe");
      EXPECT_GE(count(s.stored), 1);
      EXPECT_EQ(count("SELECT count(*) FROM tdesc WHERE num = 300"), 1);
    }
  }
}

// What SQLite itself makes beside the engine's schema (the statistics of ANALYZE, the
// counters an AUTOINCREMENT table leaves), and the engine's own objects typed again with other
// spacing, case or comments, run nothing the engine did not make: the file is written, and
// the table of transfer numbers is still taken as the engine's.
TEST_F(Schema, WhatSqliteMakesAndTheEnginesObjectsRetypedAreTheEnginesOwn) {
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0,
                                        "7\t'house'\x01\x01\x01\x01\x01\x01\x01\x01\x01"
                                        "300"),
            0);
  LexCloseSession(h_);
  h_ = 0;
  const std::string original = Path("user.lxd");
  const struct Way {
    const char* name;
    const char* sql;
  } ways[] = {
      // (The headwords' table names the engine's collation, which a plain shell lacks.)
      {"ANALYZE", "ANALYZE transfer; ANALYZE tnum"},
      {"ANALYZE twice, after a store",
       "ANALYZE tdesc; INSERT INTO tdesc VALUES(5, x'41'); ANALYZE tdesc; ANALYZE source"},
      {"the counters an AUTOINCREMENT table left",
       "CREATE TABLE t(x INTEGER PRIMARY KEY AUTOINCREMENT); INSERT INTO t VALUES(NULL); "
       "DROP TABLE t"},
      {"a trigger of the engine's retyped with other spacing",
       "DROP TRIGGER tnumdeleted; CREATE TRIGGER tnumdeleted\n  AFTER DELETE ON transfer\n"
       "BEGIN\n    INSERT INTO tnumstale SELECT OLD.num\n    WHERE NOT EXISTS ( SELECT 1 FROM "
       "tnumstale WHERE part = OLD.num ) ;\nEND"},
      {"a trigger of the engine's retyped in small letters, with a comment",
       "DROP TRIGGER tnumstored; create trigger tnumstored after insert on transfer begin "
       "/* noted */ insert into tnumstale select new.num where not exists(select 1 from "
       "tnumstale where part = new.num); end"},
  };
  int made = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string path = Path("sqlite" + std::to_string(made++) + ".lxd");
    std::filesystem::copy_file(original, path);
    Plant(path, way.sql);
    long h = 0;
    ASSERT_EQ(LexCreateSession(&h), 0);
    EXPECT_EQ(LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE), 0) << LexSchemaRefusal();
    EXPECT_EQ(DictUpdateTransferDescription(h, 0, 300, "building"), 0);
    std::vector<char> description(LEX_MAX_DESCRIPTION);
    EXPECT_EQ(DictGetTransferDescription(h, 0, 300, description.data()), 0);
    EXPECT_STREQ(description.data(), "building");
    LexCloseSession(h);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_TRUE(lexstore::SchemaStandsWith(db, lexstore::kTransferNumberSchema));
    sqlite3_close(db);
  }
  // Retyped with another word, it is another trigger and refused.
  const std::string path = Path("sqlite_other.lxd");
  std::filesystem::copy_file(original, path);
  Plant(path,
        "DROP TRIGGER tnumdeleted; CREATE TRIGGER tnumdeleted AFTER DELETE ON transfer BEGIN "
        "INSERT INTO tnumstale SELECT OLD.num WHERE NOT EXISTS(SELECT 1 FROM tnumstale WHERE "
        "part = OLD.num + 1); END");
  long h = 0;
  ASSERT_EQ(LexCreateSession(&h), 0);
  EXPECT_EQ(LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE), LEX_E_SCHEMA);
  EXPECT_NE(std::string(LexSchemaRefusal()).find("\"tnumdeleted\""), std::string::npos);
  LexCloseSession(h);
}

// A file the engine made, and one from before its later tables (which it adds on the first
// writable opening), are its own.
TEST_F(Schema, TheEnginesOwnFilesAreTakenForWriting) {
  const std::string path = Path("user.lxd");
  LexCloseSession(h_);
  h_ = 0;
  Plant(path,
        "DROP TRIGGER tnumstored; DROP TRIGGER tnumchanged; DROP TRIGGER tnumdeleted; DROP TABLE "
        "tnum; DROP TABLE tnumstale; DROP TABLE spelling");
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(LexCreateSession(&h_), 0);
    EXPECT_EQ(LexAttachDictionary(h_, 0, path.c_str(), LEX_OPEN_WRITE), 0) << round;
    LexCloseSession(h_);
    h_ = 0;
  }
  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, path.c_str(), LEX_OPEN_WRITE), 0);
}

}  // namespace
}  // namespace lexstore_test
