// Triggers another process plants while parlora holds the dictionary open for writing, after
// it judged the file's schema, never hold its writes: they would run without end (a four-way
// cross join) on any change of the engine's tables, but the engine's connections run no
// trigger. The Save and the merge go through and the triggers' table stays empty.
//
// And a stop signal ends a write held inside one statement of the engine, however long it
// would run: the engine's test hook (preloaded into parlora) holds a Save's, a merge's or an
// import's write in a statement without end. The write is rolled back, the dictionary holds
// what it held before, and parlora exits with 128 + the signal.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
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

// How many rows the planted triggers wrote.
std::string JunkRows(const std::string& path) {
  sqlite3* db = nullptr;
  std::string rows = "cannot read";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM junk", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      rows = std::to_string(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

// A Save of an entry and a merge into the dictionary, each with the triggers planted once it
// is open.
TEST(StopInStatement, ATriggerPlantedWhileAWriteIsOpenNeverHoldsIt) {
  const struct {
    const char* name;
    bool merge;  // merges "mine" into the user dictionary; else saves an entry of "mine"
  } cases[] = {{"a Save", false}, {"a merge", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ParloraRunner runner;
    const std::string mine = ImportIntoMine(runner, "Haus@@@house@@@n\nBaum@@@tree@@@n\n");
    ASSERT_FALSE(mine.empty());
    const std::string written = c.merge ? runner.Path("user.lxd") : mine;
    Interactive run(runner, c.merge
                                ? std::vector<std::string>{"merge", mine}
                                : std::vector<std::string>{"--user-dict", mine, "edit", "Haus"});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.AwaitOutput(c.merge ? "dialog 454> " : kEntryPrompt)) << run.Output();
    // Planted while parlora holds the file open: whatever it checked as it opened.
    ASSERT_EQ(ExecOnDictionaryFile(written, HangingTriggers()), "");
    const std::string before = Rows(written);

    const std::vector<std::string> steps =
        // The merge asks about no entry.
        c.merge ? std::vector<std::string>{"click 1338", "click 1", "ok"}
                : std::vector<std::string>{"edit 433 6", "type 1449 housing", "click 1", "click 1"};
    for (const std::string& step : steps) ASSERT_TRUE(run.Type(step));
    EXPECT_EQ(run.FinishWithinAMinute(), 0) << run.Output();
    EXPECT_NE(run.Output().find(c.merge ? "Das Zusammenführen ist beendet." : "Saved."),
              std::string::npos)
        << run.Output();
    EXPECT_EQ(JunkRows(written), "0");
    EXPECT_NE(Rows(written), before);
  }
}

// Each write is held at the first write to the table named, and stopped by SIGTERM and by
// SIGINT once held. The run tells that store as stopped by the person, not as failed.
TEST(StopInStatement, AStopEndsAWriteHeldInsideAStatement) {
  if (std::string(PARLORA_STALL_WRITE).empty())
    GTEST_SKIP() << "the sanitizers' run-time must come before a preloaded library";
  enum class Write { Save, Merge, Import };
  const struct {
    const char* name;
    Write write;
    const char* table;
    int signal;
  } cases[] = {{"a Save", Write::Save, "transfer", SIGTERM},
               {"a Save", Write::Save, "transfer", SIGINT},
               {"a merge", Write::Merge, "lemma", SIGTERM},
               {"a merge", Write::Merge, "lemma", SIGINT},
               {"an import", Write::Import, "lemma", SIGTERM},
               {"an import", Write::Import, "lemma", SIGINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(c.signal));
    const ParloraRunner runner;
    const std::string mine = ImportIntoMine(runner, "Haus@@@house@@@n\nBaum@@@tree@@@n\n");
    ASSERT_FALSE(mine.empty());
    std::ofstream(runner.Path("more.txt"), std::ios::binary) << "Dach@@@roof@@@n\n";
    const std::string written = c.write == Write::Merge ? runner.Path("user.lxd") : mine;
    std::vector<std::string> args = {"--user-dict", runner.Path("user.lxd")};
    if (c.write == Write::Save) args.insert(args.end(), {"--user-dict", mine, "edit", "Haus"});
    if (c.write == Write::Merge) args.insert(args.end(), {"merge", mine});
    if (c.write == Write::Import)
      args.insert(args.end(),
                  {"import", runner.Path("more.txt"), "--dict", runner.Path("mine"), "--run"});
    const std::string before = Rows(written);
    Interactive run(args, runner.Path(), runner.Path("config"),
                    {"/usr/bin/env", std::string("LD_PRELOAD=") + PARLORA_STALL_WRITE,
                     std::string("PARLORA_STALL_TABLE=") + c.table});
    ASSERT_TRUE(run.Started());
    // Each step waits for the prompt it leads to: a line typed ahead would answer the box
    // that tells of the failed write (its first button retries it).
    std::vector<std::string> steps;
    if (c.write == Write::Save) {
      ASSERT_TRUE(run.AwaitOutput(kEntryPrompt)) << run.Output();
      steps = {"edit 433 6", "type 1449 housing", "click 1", "click 1"};
    } else if (c.write == Write::Merge) {
      ASSERT_TRUE(run.AwaitOutput("dialog 454> ")) << run.Output();
      steps = {"click 1338", "click 1"};  // the merge asks about no entry
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
      ASSERT_TRUE(run.Type(steps[i]));
      if (i + 1 < steps.size()) {
        ASSERT_NE(run.AwaitPrompt(), "") << steps[i] << run.Output();
      }
    }
    ASSERT_TRUE(run.AwaitOutput("lexstore: a write held")) << run.Output();
    run.Signal(c.signal);
    EXPECT_EQ(run.FinishWithinAMinute(), 128 + c.signal) << run.Output();
    EXPECT_EQ(run.Output().find("Saved."), std::string::npos) << run.Output();
    EXPECT_EQ(run.Output().find("Das Zusammenführen ist beendet."), std::string::npos)
        << run.Output();
    EXPECT_EQ(Rows(written), before);
    // The store the stop ended is told as stopped by the person: not as a store that
    // failed, in the run's words or in the import's log.
    const std::string said = run.Output();
    EXPECT_EQ(said.find("storing failed"), std::string::npos) << said;
    if (c.write == Write::Merge) {
      EXPECT_NE(said.find("stopped by the person"), std::string::npos) << said;
    }
    if (c.write == Write::Import) {
      EXPECT_NE(said.find("stopped by the person inside its store"), std::string::npos) << said;
      const std::string log = ReadFile(runner.Path("mine.prt"));
      EXPECT_NE(log.find("Speichern vom Anwender abgebrochen"), std::string::npos) << log;
    }
  }
}

}  // namespace
}  // namespace parloratest
