// Two processes on one dictionary: what one session computes a change from is read after
// another process's save, never from an older snapshot, so the change never goes over
// that save; a list that only one record of changes keeps what the other process added.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lexstore_child.h"
#include "lexstore_fixture.h"

namespace lexstore_test {
namespace othersaves {
namespace {

using ListPtr = std::unique_ptr<SGList, void (*)(SGList*)>;

ListPtr StoredList(long h, int dict) {
  SGList* read = nullptr;
  DictGetSGList(h, dict, &read);
  return {read, &FreeSGList};
}

std::vector<std::string> Keys(long h, int dict) {
  std::vector<std::string> keys;
  const ListPtr list = StoredList(h, dict);
  for (int i = 0; list && i < list->count; ++i) keys.emplace_back(list->records[i].key);
  return keys;
}

std::string IndexOf(long h, int dict, const char* word) {
  char index[LEX_MAX_INDEX] = "";
  const int rc = DictGetLemmaIndexes(h, dict, word, LEX_MODE_EXACT, index, nullptr);
  return rc == 0 ? std::string(index) : "rc=" + std::to_string(rc);
}

std::string ChildWord(const std::filesystem::path& dir) {
  std::string word;
  std::ifstream(dir / "word") >> word;
  return word;
}

// Runs in a child process: saves "Haus" with the index in the folder's file "word", as
// an editor does (locked, changed, committed), then reports "saved" in the file "done",
// or "locked" when another session holds the entry.
TEST(OtherSaveChild, DISABLED_SaveHaus) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  const std::filesystem::path dir(folder);
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  ASSERT_EQ(DictBeginTransaction(h, 0), 0);
  if (IndexOf(h, 0, "Haus") == "rc=24") {
    LexCloseSession(h);
    std::ofstream(dir / "done") << "locked";
    return;
  }
  const std::string index = "Haus\x01" + ChildWord(dir);
  ASSERT_EQ(DictUpdateLemmaIndexes(h, 0, "Haus", index.c_str()), 0);
  ASSERT_EQ(DictEndTransaction(h, 0), 0);
  LexCloseSession(h);
  std::ofstream(dir / "done") << "saved";
}

// Runs in a child process: creates the subject area named in the folder's file "word".
TEST(OtherSaveChild, DISABLED_InsertArea) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  const std::filesystem::path dir(folder);
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  ASSERT_EQ(DictInsertSG(ChildWord(dir).c_str(), "", h, 0), 0);
  LexCloseSession(h);
  std::ofstream(dir / "done") << "saved";
}

class OtherSaves : public LexstoreTest {
 protected:
  // Runs the child test with word in the folder, to its end: what it reported, "" when
  // it failed.
  std::string RunChild(const char* test, const std::string& word) {
    std::filesystem::remove(folder_ / "done");
    std::ofstream(folder_ / "word") << word;
    const pid_t child = StartChild(folder_, test);
    if (child <= 0) return "";
    const bool done = AwaitFile(folder_ / "done", child);
    if (!done) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!done || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    std::string report;
    std::ifstream(folder_ / "done") >> report;
    return report;
  }
};

// The ways a line's reads may take their snapshot before it locks its entry: the subject
// areas it resolves first, another headword it looks at, a change stamp.
struct EarlyRead {
  const char* name;
  std::function<void(long)> read;
};

const EarlyRead kEarlyReads[] = {
    {"subject areas", [](long h) { StoredList(h, 0); }},
    {"another headword", [](long h) { IndexOf(h, 0, "Tisch"); }},
    {"a change stamp",
     [](long h) {
       LexChangeStamp stamp;
       LexGetChangeStamp(h, 0, &stamp);
     }},
};

TEST_F(OtherSaves, AnEntryLockedAfterTheReadsBeganIsReadAsTheOtherProcessSavedIt) {
  int round = 0;
  for (const EarlyRead& early : kEarlyReads) {
    SCOPED_TRACE(early.name);
    const std::string before = std::to_string(100 + round);
    const std::string saved = std::to_string(200 + round);
    ++round;
    ASSERT_EQ(PutHeadword(0, "Tisch"), 0);
    ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus", ("Haus\x01" + before).c_str()), 0);
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    ASSERT_EQ(LexBeginReads(h_), 0);
    early.read(h_);
    ASSERT_EQ(RunChild("OtherSaveChild.DISABLED_SaveHaus", saved), "saved");
    // Locked now, the entry shows the other process's save, and a change made from it
    // keeps it.
    EXPECT_EQ(IndexOf(h_, 0, "Haus"), "Haus\x01" + saved);
    ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus", IndexOf(h_, 0, "Haus").c_str()), 0);
    LexEndReads(h_);
    ASSERT_EQ(DictEndTransaction(h_, 0), 0);
    EXPECT_EQ(IndexOf(h_, 0, "Haus"), "Haus\x01" + saved);
  }
}

TEST_F(OtherSaves, AnEntryLockedBeforeTheReadsBeganStaysWithThem) {
  // Nobody else may save it meanwhile: the reads go on in their snapshot.
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(IndexOf(h_, 0, "Haus"),
            "Haus\x01"
            "1");
  ASSERT_EQ(LexBeginReads(h_), 0);
  StoredList(h_, 0);
  EXPECT_EQ(RunChild("OtherSaveChild.DISABLED_SaveHaus", "300"), "locked");
  EXPECT_EQ(IndexOf(h_, 0, "Haus"),
            "Haus\x01"
            "1");
  LexEndReads(h_);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
}

TEST_F(OtherSaves, AnAreaCreatedWhileAnotherProcessCreatedOneKeepsBoth) {
  ASSERT_EQ(DictInsertSG("Musik", "", h_, 0), 0);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(LexBeginReads(h_), 0);
  // The line's look at the list, before the other process adds to it.
  StoredList(h_, 0);
  ASSERT_EQ(RunChild("OtherSaveChild.DISABLED_InsertArea", "Kunst"), "saved");
  EXPECT_EQ(DictInsertSG("Sport", "", h_, 0), 0);
  // A name the other process created meanwhile is found there, not made twice.
  EXPECT_EQ(DictInsertSG("Kunst", "", h_, 0), 2);
  LexEndReads(h_);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  EXPECT_EQ(Keys(h_, 0), (std::vector<std::string>{"Musik", "Kunst", "Sport"}));
}

SGRecord Area(const char* key, const char* parent = "1root") {
  SGRecord r{};
  std::snprintf(r.key, sizeof r.key, "%s", key);
  std::snprintf(r.parent, sizeof r.parent, "%s", parent);
  for (auto& name : r.names) std::snprintf(name, sizeof name, "%s", key);
  return r;
}

ListPtr ListOf(const std::vector<SGRecord>& records) {
  ListPtr list(CreateSGList(static_cast<int>(records.size())), &FreeSGList);
  for (std::size_t i = 0; i < records.size(); ++i) list->records[i] = records[i];
  return list;
}

// What a caller changed in a copy read earlier goes into the list as it stands when
// written: the other process's area stays, whatever the caller added, moved or removed.
TEST_F(OtherSaves, AListChangedFromACopyKeepsWhatAnotherProcessAddedSince) {
  struct Case {
    const char* name;
    std::vector<SGRecord> wanted;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"added", {Area("Musik"), Area("Oper"), Area("Sport")}, {"Musik", "Oper", "Kunst", "Sport"}},
      {"removed", {Area("Musik")}, {"Musik", "Kunst"}},
      {"moved", {Area("Musik"), Area("Oper", "Kunst")}, {"Musik", "Kunst", "Oper"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ListPtr base = ListOf({Area("Musik"), Area("Oper")});
    ASSERT_EQ(DictUpdateSGList(h_, 0, base.get()), 0);
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    const ListPtr read = StoredList(h_, 0);
    ASSERT_EQ(RunChild("OtherSaveChild.DISABLED_InsertArea", "Kunst"), "saved");
    ASSERT_EQ(DictChangeSGList(h_, 0, read.get(), ListOf(c.wanted).get()), 0);
    ASSERT_EQ(DictEndTransaction(h_, 0), 0);
    EXPECT_EQ(Keys(h_, 0), c.keys);
    const ListPtr stored = StoredList(h_, 0);
    int at = 0;
    if (c.name == std::string("moved") && FindInternSG(stored.get(), "Oper", &at)) {
      EXPECT_STREQ(stored->records[at].parent, "Kunst");
    }
  }
}

// A list written back as it was read, or an area refused on what is stored, asks for no
// write: another process's change goes on at once while the transaction stays open.
TEST_F(OtherSaves, WhatChangesNothingKeepsNobodyWaiting) {
  const struct {
    const char* name;
    std::function<void(long)> call;
  } cases[] = {
      {"the list as read",
       [](long h) {
         const ListPtr read = StoredList(h, 0);
         EXPECT_EQ(DictChangeSGList(h, 0, read.get(), ListOf({Area("Musik")}).get()), 0);
       }},
      {"an area of that name exists",
       [](long h) { EXPECT_EQ(DictInsertSG("Musik", "", h, 0), 2); }},
      {"an unknown parent", [](long h) { EXPECT_EQ(DictInsertSG("Oper", "Fehlt", h, 0), 3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(DictUpdateSGList(h_, 0, ListOf({Area("Musik")}).get()), 0);
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    c.call(h_);
    EXPECT_EQ(RunChild("OtherSaveChild.DISABLED_InsertArea", "Kunst"), "saved");
    ASSERT_EQ(DictEndTransaction(h_, 0), 0);
    EXPECT_EQ(Keys(h_, 0), (std::vector<std::string>{"Musik", "Kunst"}));
  }
}

// The session's global list is a kept answer: another process's new area shows in it at
// the next call, with no reload asked for.
TEST_F(OtherSaves, TheGlobalListShowsAnAreaAnotherProcessAdded) {
  ASSERT_EQ(DictUpdateSGList(h_, 0, ListOf({Area("Musik")}).get()), 0);
  ASSERT_NE(GetGlobalSGList(h_), nullptr);
  ASSERT_EQ(RunChild("OtherSaveChild.DISABLED_InsertArea", "Kunst"), "saved");
  const SGList* global = GetGlobalSGList(h_);
  ASSERT_NE(global, nullptr);
  EXPECT_NE(FindInternSG(global, "Kunst", nullptr), 0);
}

// Two sessions change the tree from copies read before either wrote: where the second
// change, made on the list as stored, would leave an area under one that is gone or
// below itself, it is refused and the list stays as the first left it; a removal takes
// what is stored below the area then.
TEST_F(OtherSaves, TreeChangesFromOldCopiesNeverLeaveACycleOrAnOrphan) {
  struct Case {
    const char* name;
    std::vector<SGRecord> first;   // what the other session makes of the list
    std::vector<SGRecord> second;  // what this session wants, from the list it read before
    int result;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"moved crosswise",
       {Area("Blau", "Gelb"), Area("Gelb"), Area("Rot")},
       {Area("Blau"), Area("Gelb", "Blau"), Area("Rot")},
       LEX_E_HIERARCHY,
       {"Gelb", "Rot", "Blau"}},
      {"moved under a removed area",
       {Area("Blau"), Area("Rot")},
       {Area("Blau"), Area("Gelb"), Area("Rot", "Gelb")},
       LEX_E_HIERARCHY,
       {"Blau", "Rot"}},
      {"removed while another moved an area under it",
       {Area("Blau"), Area("Gelb"), Area("Rot", "Gelb")},
       {Area("Blau"), Area("Rot")},
       LEX_OK,
       {"Blau"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ListPtr base = ListOf({Area("Blau"), Area("Gelb"), Area("Rot")});
    ASSERT_EQ(DictUpdateSGList(h_, 0, base.get()), 0);
    const ListPtr read = StoredList(h_, 0);
    long other = 0;
    ASSERT_EQ(LexOpenSession(folder_.c_str(), &other), 0);
    const ListPtr otherRead = StoredList(other, 0);
    ASSERT_EQ(DictChangeSGList(other, 0, otherRead.get(), ListOf(c.first).get()), 0);
    LexCloseSession(other);
    EXPECT_EQ(DictChangeSGList(h_, 0, read.get(), ListOf(c.second).get()), c.result);
    EXPECT_EQ(Keys(h_, 0), c.keys);
  }
}

// Another session rewrites the whole list (a move) between this session's read and its
// change: what this session stores keeps every area, moved as the other left it.
TEST_F(OtherSaves, AChangeAfterAnotherSessionRewroteTheListKeepsEveryArea) {
  ASSERT_EQ(DictUpdateSGList(h_, 0, ListOf({Area("Musik"), Area("Oper"), Area("Kunst")}).get()), 0);
  const ListPtr read = StoredList(h_, 0);
  long other = 0;
  ASSERT_EQ(LexOpenSession(folder_.c_str(), &other), 0);
  const ListPtr otherRead = StoredList(other, 0);
  ASSERT_EQ(DictChangeSGList(
                other, 0, otherRead.get(),
                ListOf({Area("Musik"), Area("Kunst"), Area("Oper", "Kunst"), Area("Neu")}).get()),
            0);
  LexCloseSession(other);
  ASSERT_EQ(
      DictChangeSGList(h_, 0, read.get(),
                       ListOf({Area("Musik"), Area("Oper"), Area("Kunst"), Area("Sport")}).get()),
      0);
  EXPECT_EQ(Keys(h_, 0), (std::vector<std::string>{"Musik", "Kunst", "Oper", "Neu", "Sport"}));
}

// An import line's area is found, or made again when another session removed it, and
// stays until the line's transaction ends.
TEST_F(OtherSaves, AnAreaResolvedInATransactionIsThereWhenItEnds) {
  ASSERT_EQ(DictUpdateSGList(h_, 0, ListOf({Area("Musik")}).get()), 0);
  ASSERT_NE(GetGlobalSGList(h_), nullptr);
  long other = 0;
  ASSERT_EQ(LexOpenSession(folder_.c_str(), &other), 0);
  const ListPtr otherRead = StoredList(other, 0);
  ASSERT_EQ(DictChangeSGList(other, 0, otherRead.get(), ListOf({}).get()), 0);
  LexCloseSession(other);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  SGRecord found{};
  EXPECT_EQ(DictResolveSG("Musik", h_, 0, &found), 0);
  EXPECT_STREQ(found.key, "Musik");
  EXPECT_EQ(DictResolveSG("Musik", h_, 0, &found), 2);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  EXPECT_EQ(Keys(h_, 0), std::vector<std::string>{"Musik"});
}

}  // namespace
}  // namespace othersaves
}  // namespace lexstore_test
