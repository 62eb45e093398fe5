// A stop signal ends a write stuck inside one statement of the engine: another process planted
// triggers that run without end (a four-way cross join) once the write begins. The write is
// rolled back, the dictionary holds what it held before, and parlora exits with 128 + the
// signal.
//
// The trigger first writes more rows than SQLite's page cache holds, which spills them into
// the log beside the file: its growth says that the statement is under way, so the signal is
// sent then, and no time is waited for.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "interactive.h"
#include "parlorarun.h"

namespace parloratest {
namespace {

// The engine's tables: a trigger on every change of each.
constexpr const char* kTables[] = {"lemma", "target", "source", "transfer",
                                   "sdesc", "tdesc",  "sysrec"};

std::string HangingTriggers() {
  std::string sql =
      "CREATE TABLE pad(t BLOB);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
      " INSERT INTO pad SELECT zeroblob(500) FROM n;"
      "CREATE TABLE junk(t BLOB);";
  int made = 0;
  for (const char* table : kTables) {
    for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
      sql += "CREATE TRIGGER hang" + std::to_string(made++) + " AFTER " + change + " ON " + table +
             " BEGIN INSERT INTO junk SELECT a.t FROM pad a, pad b LIMIT 40000;"
             " SELECT count(*) FROM pad a, pad b, pad c, pad d; END;";
    }
  }
  return sql;
}

// Every row of the engine's tables, in order, as bytes.
std::string Rows(const std::string& path) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  for (const char* table : kTables) {
    const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY 1";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      rows += "cannot read " + std::string(table);
      continue;
    }
    rows += std::string(table) + ":\n";
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(st, c));
        rows.append(data == nullptr ? "" : data, static_cast<size_t>(sqlite3_column_bytes(st, c)));
        rows += '|';
      }
      rows += '\n';
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

// Waits until the log beside path holds more than bytes; false after a minute.
bool AwaitLog(const std::string& path, std::uintmax_t bytes) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path + "-wal", ec);
    if (!ec && size > bytes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // polling the file
  }
  return false;
}

// A Save of an entry and a merge into the dictionary, each told to stop by SIGTERM and by
// SIGINT once the planted triggers run.
TEST(StopInStatement, AStopEndsAWriteThatAPlantedTriggerHolds) {
  const struct {
    const char* name;
    bool merge;  // merges "mine" into the user dictionary; else saves an entry of "mine"
    int signal;
    int status;
  } cases[] = {{"a Save", false, SIGTERM, 143},
               {"a Save", false, SIGINT, 130},
               {"a merge", true, SIGTERM, 143},
               {"a merge", true, SIGINT, 130}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.status));
    const ParloraRunner runner;
    const std::string mine = ImportIntoMine(runner, "Haus@@@house@@@n\nBaum@@@tree@@@n\n");
    ASSERT_FALSE(mine.empty());
    const std::string written = c.merge ? runner.Path("user.lxd") : mine;
    Interactive run(runner, c.merge
                                ? std::vector<std::string>{"merge", mine}
                                : std::vector<std::string>{"--user-dict", mine, "edit", "Haus"});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.AwaitOutput(c.merge ? "dialog 454> " : kEntryPrompt)) << run.Output();
    // Planted while parlora holds the file open: whatever it checked as it opened, its next
    // write runs the triggers.
    ASSERT_EQ(ExecOnDictionaryFile(written, HangingTriggers()), "");
    const std::string before = Rows(written);

    const std::vector<std::string> steps =
        c.merge ? std::vector<std::string>{"click 1"}
                : std::vector<std::string>{"edit 433 6", "type 1449 housing", "click 1", "click 1"};
    for (const std::string& step : steps) ASSERT_TRUE(run.Type(step));
    // 20 MB of rows through a page cache of about 2 MB.
    ASSERT_TRUE(AwaitLog(written, 8u << 20)) << run.Output();
    run.Signal(c.signal);
    EXPECT_EQ(run.FinishWithinAMinute(), c.status) << run.Output();
    EXPECT_EQ(run.Output().find("Saved."), std::string::npos) << run.Output();
    EXPECT_EQ(run.Output().find("Merged 2"), std::string::npos) << run.Output();
    EXPECT_EQ(Rows(written), before);
  }
}

}  // namespace
}  // namespace parloratest
