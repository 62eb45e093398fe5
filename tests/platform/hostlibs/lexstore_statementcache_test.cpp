// The connection's statement cache: found by the address of their text, kept past its first
// size, finalized with it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <deque>
#include <string>

#include "platform/hostlibs/lexstore/statementcache.h"

namespace lexstore_test {
namespace {

TEST(StatementCache, FindsEveryStatementByItsTextsAddressAsItGrows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  {
    lexstore::StatementCache cache;
    std::deque<std::string> texts;  // their addresses stay put as it grows
    for (int i = 0; i < 300; ++i) {
      const std::string& sql = texts.emplace_back("SELECT " + std::to_string(i));
      ASSERT_EQ(cache.Find(sql.c_str()), nullptr) << sql;
      sqlite3_stmt* stmt = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
      cache.Add(sql.c_str(), stmt);
    }
    for (const std::string& sql : texts) {
      sqlite3_stmt* found = cache.Find(sql.c_str());
      ASSERT_NE(found, nullptr) << sql;
      EXPECT_EQ(std::string(sqlite3_sql(found)), sql);
    }
    const std::string sameText = texts.front();  // equal text, another address
    EXPECT_EQ(cache.Find(sameText.c_str()), nullptr);
  }
  // Every statement was finalized with the cache: the connection closes at once.
  EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

}  // namespace
}  // namespace lexstore_test
