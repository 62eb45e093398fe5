// A dictionary whose lemma index was written in another order (another collation: bytes,
// capitals first) beside one in order: every walk of the list, the look-up window's scrolling
// among them, names the damage in the list it shows (a row judged damaged) rather than a
// list that leaves that dictionary's headwords out without a word.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "headwords_fixture.h"

namespace headwords_test {
namespace {

class OtherOrderTest : public HeadwordsTest {
 protected:
  // Rebuilds slot 0's lemma table in byte order behind the engine's back, then opens both
  // dictionaries again.
  void PutInByteOrder() {
    LexCloseSession(handle_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((temp_.path() / "d0.lxd").string().c_str(), &db), SQLITE_OK);
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                               const int c =
                                   std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
                               return c != 0 ? c : n1 - n2;
                             });
    const int rc = sqlite3_exec(
        db,
        "CREATE TEMP TABLE keep AS SELECT headword, idx FROM lemma; DROP TABLE lemma;"
        "CREATE TABLE lemma(headword TEXT PRIMARY KEY COLLATE LEXCOLL, idx BLOB NOT NULL)"
        " WITHOUT ROWID; INSERT INTO lemma SELECT headword, idx FROM keep;",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
    ASSERT_EQ(LexCreateSession(&handle_), 0);
    SetTransHandle(static_cast<TransHandleType>(handle_));
    for (const int slot : {0, 1}) {
      const std::string path = (temp_.path() / ("d" + std::to_string(slot) + ".lxd")).string();
      ASSERT_EQ(LexAttachDictionary(handle_, slot, path.c_str(), LEX_OPEN_WRITE), 0);
    }
  }
};

struct ListWalk {
  const char* name;
  std::function<void(CLemmaList&)> walk;
};

TEST_F(OtherOrderTest, EveryWalkOfTheListNamesTheDamage) {
  // "Haus" stands after "dach" in the engine's order, at the far start in byte order.
  AddDictionary(0, {"Haus", "apfel", "birne", "dach", "kamm", "zaun"});
  AddDictionary(1, {"blau", "eng", "nass"});
  const std::vector<ListWalk> walks = {
      {"from the start", [](CLemmaList& l) { l.GetListEx(65, "", 4); }},
      {"from a word", [](CLemmaList& l) { l.GetListEx(65, "b", 2); }},
      {"from a word of the other dictionary", [](CLemmaList& l) { l.GetListEx(65, "eng", 2); }},
      {"scrolled down",
       [](CLemmaList& l) {
         l.GetListEx(65, "blau", 1);
         l.ExpandListDown(65, 2);
       }},
      {"scrolled up",
       [](CLemmaList& l) {
         l.GetListEx(65, "nass", 1);
         l.ExpandListUp(65, 2);
       }},
  };
  const auto damaged = [](const CLemmaList& list) {
    for (int i = 0; i < list.GetSize(); ++i)
      if (list.GetEntry(i)->m_IndexDamaged) return true;
    return false;
  };
  for (const ListWalk& w : walks) {
    CLemmaList list;
    list.JudgeIndexRows();
    w.walk(list);
    EXPECT_FALSE(damaged(list)) << w.name << ": " << testing::PrintToString(Lines(list));
  }
  PutInByteOrder();
  for (const ListWalk& w : walks) {
    CLemmaList list;
    list.JudgeIndexRows();
    w.walk(list);
    EXPECT_TRUE(damaged(list)) << w.name << ": " << testing::PrintToString(Lines(list));
  }
}

}  // namespace
}  // namespace headwords_test
