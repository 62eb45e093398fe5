#pragma once
// A session over dictionaries made fresh in a folder of the test's own.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/support/temp_folder.h"

namespace lexstore_test {

class LexstoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LexCreateSession(&h_), 0);
    ASSERT_EQ(DictCreateDB(h_, Path("user.lxd").c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(h_, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  }
  void TearDown() override { LexCloseSession(h_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // Creates a dictionary and lists it at slot, writable.
  void AddDictionary(int slot, const std::string& name) {
    ASSERT_EQ(DictCreateDB(h_, Path(name).c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(h_, slot, Path(name).c_str(), LEX_OPEN_WRITE), 0);
  }
  // A headword with an index text naming itself.
  int PutHeadword(int dict, const std::string& word) {
    const std::string index = word +
                              "\x01"
                              "1";
    return DictUpdateLemmaIndexes(h_, dict, word.c_str(), index.c_str());
  }

  // Damages user.lxd with sql behind the engine's back, then opens it again.
  void DamageWith(const char* sql) {
    LexCloseSession(h_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("user.lxd").c_str(), &db), SQLITE_OK);
    // A stand-in for the engine's collation: the headwords themselves stay as they are.
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                               const int c =
                                   std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
                               return c != 0 ? c : n1 - n2;
                             });
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
    ASSERT_EQ(LexCreateSession(&h_), 0);
    ASSERT_EQ(LexAttachDictionary(h_, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  }

  testsupport::TempFolder temp_{"lexstore"};
  std::filesystem::path folder_ = temp_.path();
  long h_ = 0;
};

}  // namespace lexstore_test
