// The test hook on the engine's row writes. One per process: the tests that use it know a
// dictionary by its path only, not by the session that opened it.
#include "platform/hostlibs/lexstore/writehook.h"

#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <mutex>

namespace lexstore {

namespace {

struct HookSlot {
  std::mutex lock;  // installs one at a time; readers take the atomic only
  std::atomic<bool> set{false};
  InstalledWriteHook installed;
};

HookSlot& Slot() {
  static HookSlot slot;
  return slot;
}

std::string_view WordAfter(std::string_view sql, std::string_view before) {
  const size_t at = sql.find(before);
  if (at == std::string_view::npos) return {};
  size_t from = at + before.size();
  size_t to = from;
  while (to < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[to])) || sql[to] == '_'))
    ++to;
  return sql.substr(from, to - from);
}

}  // namespace

RowWrite RowWriteOf(std::string_view sql) {
  RowWrite write;
  std::string_view table;
  if (sql.starts_with("INSERT")) {
    write.change = "insert";
    table = WordAfter(sql, "INTO ");
    write.keyParameter = 1;
  } else if (sql.starts_with("UPDATE")) {
    write.change = "update";
    table = WordAfter(sql, "UPDATE ");
  } else if (sql.starts_with("DELETE")) {
    write.change = "delete";
    table = WordAfter(sql, "FROM ");
  } else {
    return write;
  }
  write.table = std::string(table);
  // An update or a delete names its row by the first parameter after WHERE.
  if (write.keyParameter == 0) {
    const size_t where = sql.find(" WHERE ");
    if (where != std::string_view::npos && sql.find('?', where) != std::string_view::npos) {
      int before = 0;
      for (size_t i = 0; i < where; ++i) before += sql[i] == '?' ? 1 : 0;
      write.keyParameter = before + 1;
    }
  }
  return write;
}

int StallInStatement(sqlite3* db) {
  // Counts without end and touches no table: it needs no lock, so only the stop ends it.
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                         " SELECT count(*) FROM n",
                         -1, &stmt, nullptr) != SQLITE_OK)
    return SQLITE_ERROR;
  const int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  return rc;
}

InstalledWriteHook CurrentWriteHook() {
  HookSlot& slot = Slot();
  if (!slot.set.load(std::memory_order_acquire)) return {};
  const std::lock_guard<std::mutex> hold(slot.lock);
  return slot.installed;
}

}  // namespace lexstore

void LexSetWriteHook(LexWriteHook hook, void* context) {
  lexstore::HookSlot& slot = lexstore::Slot();
  const std::lock_guard<std::mutex> hold(slot.lock);
  slot.installed = {hook, context};
  slot.set.store(hook != nullptr, std::memory_order_release);
}
