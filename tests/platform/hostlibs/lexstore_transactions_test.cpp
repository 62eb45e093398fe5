#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "lexstore_child.h"
#include "lexstore_fixture.h"
#include "tests/support/engine_writes.h"

namespace lexstore_test {
namespace {

using Transactions = LexstoreTest;

std::unique_ptr<SGList, void (*)(SGList*)> CreateSGListScoped() {
  return {CreateSGList(0), &FreeSGList};
}

std::string IndexOf(long h, int dict, const char* word) {
  char index[LEX_MAX_INDEX] = "";
  const int rc = DictGetLemmaIndexes(h, dict, word, LEX_MODE_EXACT, index, nullptr);
  return rc == 0 ? std::string(index) : "rc=" + std::to_string(rc);
}

// The test seam fails exactly the next writes, inside a transaction and outside one,
// changes nothing, and leaves the caller's transaction and its earlier changes alone.
TEST_F(Transactions, FailedWritesOfTheTestSeamChangeNothing) {
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "vorher"), 0);
  lexstore::FailNextWritesForTesting(2);
  EXPECT_EQ(PutHeadword(0, "eins"), LEX_E_IO);
  EXPECT_EQ(DictUpdateSGList(h_, 0, CreateSGListScoped().get()), LEX_E_IO);
  EXPECT_EQ(PutHeadword(0, "drei"), 0);
  EXPECT_EQ(IndexOf(h_, 0, "eins"), "rc=80");
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  EXPECT_EQ(IndexOf(h_, 0, "vorher"),
            "vorher\x01"
            "1");
  EXPECT_EQ(IndexOf(h_, 0, "drei"),
            "drei\x01"
            "1");

  lexstore::FailNextWritesForTesting(1);
  EXPECT_EQ(PutHeadword(0, "ohne"), LEX_E_IO);
  EXPECT_EQ(IndexOf(h_, 0, "ohne"), "rc=80");
  lexstore::FailNextWritesForTesting(5);
  lexstore::FailNextWritesForTesting(0);
  EXPECT_EQ(PutHeadword(0, "ohne"), 0);
}

// After SQLite ended the transaction itself (an I/O error, a full disk), the changes made
// in it are gone: no later change may go in and commit without them, and ending the
// transaction reports the failure. The next transaction works again.
TEST_F(Transactions, ATransactionSQLiteRolledBackTakesNoMoreChangesAndFailsToEnd) {
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "vorher"), 0);
  lexstore::RollBackUnderneathForTesting(h_, 0);
  EXPECT_EQ(PutHeadword(0, "danach"), LEX_E_IO);
  EXPECT_NE(DictEndTransaction(h_, 0), LEX_OK);
  EXPECT_EQ(IndexOf(h_, 0, "vorher"), "rc=80");
  EXPECT_EQ(IndexOf(h_, 0, "danach"), "rc=80");

  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "vorher"), 0);
  lexstore::RollBackUnderneathForTesting(h_, 0);
  EXPECT_EQ(PutHeadword(0, "danach"), LEX_E_IO);
  ASSERT_EQ(DictAbortTransaction(h_, 0), LEX_OK);
  ASSERT_EQ(PutHeadword(0, "wieder"), 0);
  EXPECT_EQ(IndexOf(h_, 0, "vorher"), "rc=80");
  EXPECT_EQ(IndexOf(h_, 0, "wieder"),
            "wieder\x01"
            "1");
}

TEST_F(Transactions, AbortRollsBackEveryChange) {
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "100"),
            0);
  std::array<int, LEX_SYSTEM_INTS> before{};
  ASSERT_EQ(DictGetSystemStructEx(h_, 0, before.data()), 0);

  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  std::array<int, LEX_SYSTEM_INTS> rec = before;
  ASSERT_EQ(DictGetSystemStructEx(h_, 0, rec.data()), 0);
  rec[2] += 5;
  ASSERT_EQ(DictUpdateSystemStructEx(h_, 0, rec.data()), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "100\x02Haus\x01"
                                   "101"),
            0);
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "neu",
                                   "neu\x01"
                                   "102"),
            0);
  ASSERT_EQ(DictUpdateSourcePartsChar(h_, 0, "neu\t102\x01x"), 0);
  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 7, "desc"), 0);
  EXPECT_EQ(IndexOf(h_, 0, "neu"),
            "neu\x01"
            "102")
      << "the session sees its own changes";
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);

  EXPECT_EQ(IndexOf(h_, 0, "Haus"),
            "Haus\x01"
            "100");
  EXPECT_EQ(IndexOf(h_, 0, "neu"), "rc=80");
  char text[LEX_MAX_DESCRIPTION];
  EXPECT_EQ(DictGetTransferDescription(h_, 0, 7, text), 80);
  std::array<int, LEX_SYSTEM_INTS> after{};
  ASSERT_EQ(DictGetSystemStructEx(h_, 0, after.data()), 0);
  EXPECT_EQ(after, before);
}

TEST_F(Transactions, EndCommitsForOtherSessions) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "Baum"), 0);
  EXPECT_FALSE(DoesLemmaExist(other, 0, "Baum")) << "not before the end";
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  EXPECT_TRUE(DoesLemmaExist(other, 0, "Baum"));
  LexCloseSession(other);
}

// Reads held together see one snapshot: another session's commit shows after the
// outermost end. A change of the session's own in between ends the snapshot first and is
// kept; so are a transaction and a walk begun inside.
TEST_F(Transactions, ReadsHeldTogetherSeeOneSnapshotAndChangesStillWork) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(PutHeadword(0, "Apfel"), 0);

  ASSERT_EQ(LexBeginReads(h_), 0);
  ASSERT_EQ(LexBeginReads(h_), 0);
  EXPECT_TRUE(DoesLemmaExist(h_, 0, "Apfel"));
  ASSERT_EQ(PutHeadword(0, "Baum"), 0);
  EXPECT_TRUE(DoesLemmaExist(h_, 0, "Baum"));
  EXPECT_TRUE(DoesLemmaExist(other, 0, "Baum")) << "a change inside is committed at once";
  ASSERT_EQ(LexEndReads(h_), 0);
  ASSERT_EQ(LexEndReads(h_), 0);
  EXPECT_EQ(LexEndReads(h_), LEX_E_ARGUMENT) << "no pair open";

  ASSERT_EQ(LexBeginReads(h_), 0);
  EXPECT_FALSE(DoesLemmaExist(h_, 0, "Kirsche"));
  ASSERT_EQ(DictUpdateLemmaIndexes(other, 0, "Kirsche",
                                   "Kirsche\x01"
                                   "1"),
            0);
  EXPECT_FALSE(DoesLemmaExist(h_, 0, "Kirsche")) << "the snapshot of the first read";
  ASSERT_EQ(LexEndReads(h_), 0);
  EXPECT_TRUE(DoesLemmaExist(h_, 0, "Kirsche"));

  // A transaction begun inside writes and commits as anywhere else.
  ASSERT_EQ(LexBeginReads(h_), 0);
  EXPECT_TRUE(DoesLemmaExist(h_, 0, "Apfel"));
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "Dattel"), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  ASSERT_EQ(LexEndReads(h_), 0);
  EXPECT_TRUE(DoesLemmaExist(other, 0, "Dattel"));
  EXPECT_EQ(LexBeginReads(0), LEX_E_HANDLE);
  LexCloseSession(other);
}

// A walk among reads held together reads in their snapshot, and the reads stay held after
// it: a look-up that walks the variants of a word and loads entries takes the file's read
// locks once. The walk ends with them and goes on from its cursor in the present state.
TEST_F(Transactions, AWalkAmongHeldReadsReadsTheirSnapshot) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  for (const char* word : {"Apfel", "Birne", "Kirsche"}) ASSERT_EQ(PutHeadword(0, word), 0);
  const auto put = [&](const char* word) {
    const std::string index = std::string(word) + "\x01" + "1";
    return DictUpdateLemmaIndexes(other, 0, word, index.c_str());
  };
  char hw[LEX_MAX_HEADWORD];

  ASSERT_EQ(LexBeginReads(h_), 0);
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "Apfel", LEX_MODE_EXACT, nullptr, hw), 0);
  ASSERT_EQ(put("Banane"), 0);
  ASSERT_EQ(DictGetNextLemmaIndexes(h_, 0, nullptr, hw), 0);
  EXPECT_STREQ(hw, "Birne") << "the walk reads the held snapshot";
  ASSERT_EQ(put("Dattel"), 0);
  ASSERT_EQ(DictGetNextLemmaIndexes(h_, 0, nullptr, hw), 0);
  EXPECT_STREQ(hw, "Kirsche");
  EXPECT_EQ(DictGetNextLemmaIndexes(h_, 0, nullptr, hw), LEX_NOT_FOUND);
  EXPECT_FALSE(DoesLemmaExist(h_, 0, "Banane")) << "still held after the walk";
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "Birne", LEX_MODE_EXACT, nullptr, hw), 0);
  ASSERT_EQ(DictGetNextLemmaIndexes(h_, 0, nullptr, hw), 0);
  ASSERT_EQ(LexEndReads(h_), 0);

  EXPECT_TRUE(DoesLemmaExist(h_, 0, "Banane"));
  ASSERT_EQ(DictGetPrevLemmaIndexes(h_, 0, nullptr, hw), 0);
  EXPECT_STREQ(hw, "Dattel") << "back from the cursor, in the present state";
  LexCloseSession(other);
}

// Reads held while a walk begun before them is open take one snapshot all the same: a reader
// that walks and holds the reads of each entry it loads (a merge's source, an export) sees each
// entry whole as one commit left it, though the entry's look-up ends the walk's own statement.
// The walk goes on from its cursor.
TEST_F(Transactions, ReadsHeldWhileAnEarlierWalkIsOpenSeeOneSnapshot) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  for (const char* word : {"Apfel", "Birne", "Kirsche", "Pflaume"})
    ASSERT_EQ(PutHeadword(0, word), 0);
  const std::string before = IndexOf(h_, 0, "Pflaume");
  char hw[LEX_MAX_HEADWORD];
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "", LEX_MODE_AT_OR_AFTER, nullptr, hw), 0);
  ASSERT_EQ(DictGetNextLemmaIndexes(h_, 0, nullptr, hw), 0);
  ASSERT_STREQ(hw, "Birne");

  ASSERT_EQ(LexBeginReads(h_), 0);
  EXPECT_EQ(IndexOf(h_, 0, "Pflaume"), before);
  ASSERT_EQ(DictUpdateLemmaIndexes(other, 0, "Pflaume",
                                   "Pflaume\x01"
                                   "900"),
            0);
  ASSERT_EQ(DictUpdateLemmaIndexes(other, 0, "Banane",
                                   "Banane\x01"
                                   "901"),
            0);
  EXPECT_EQ(IndexOf(h_, 0, "Pflaume"), before) << "the snapshot of the first held read";
  ASSERT_EQ(LexSetCursor(h_, 0, "Birne"), 0);
  ASSERT_EQ(DictGetNextLemmaIndexes(h_, 0, nullptr, hw), 0);
  EXPECT_STREQ(hw, "Kirsche") << "the walk goes on in the held snapshot";
  ASSERT_EQ(LexEndReads(h_), 0);

  EXPECT_EQ(IndexOf(h_, 0, "Pflaume"),
            "Pflaume\x01"
            "900");
  LexCloseSession(other);
}

TEST_F(Transactions, EndOrAbortWithoutATransactionIsHarmless) {
  EXPECT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_EQ(DictEndTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "kept"), 0);
  EXPECT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_TRUE(DoesLemmaExist(h_, 0, "kept"));
  EXPECT_EQ(DictAbortTransaction(h_, 9), LEX_E_DICT);
}

TEST_F(Transactions, AnEntryReadInsideATransactionIsLockedForOtherSessionsUntilItsEnd) {
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "100"),
            0);
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "end" : "abort");
    long other = 0;
    ASSERT_EQ(LexCreateSession(&other), 0);
    ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);

    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    EXPECT_EQ(IndexOf(h_, 0, "Haus"),
              "Haus\x01"
              "100");
    EXPECT_EQ(IndexOf(h_, 0, "Haus"),
              "Haus\x01"
              "100")
        << "the holder reads on";

    EXPECT_EQ(IndexOf(other, 0, "Haus"), "rc=24");
    EXPECT_EQ(DictUpdateLemmaIndexes(other, 0, "Haus",
                                     "x\x01"
                                     "1"),
              24);
    EXPECT_EQ(DictBeginTransaction(other, 0), 0);
    EXPECT_EQ(IndexOf(other, 0, "Haus"), "rc=24");
    EXPECT_EQ(IndexOf(other, 0, "Hund"),
              "Hund\x01"
              "1")
        << "other entries stay free";
    char hw[LEX_MAX_HEADWORD];
    EXPECT_EQ(DictGetLemmaIndexes(other, 0, "Haus", LEX_MODE_EXACT, nullptr, hw), 0)
        << "a walk without index text passes";
    EXPECT_EQ(DictAbortTransaction(other, 0), 0);

    ASSERT_EQ(commit ? DictEndTransaction(h_, 0) : DictAbortTransaction(h_, 0), 0);
    EXPECT_EQ(IndexOf(other, 0, "Haus"),
              "Haus\x01"
              "100");
    EXPECT_EQ(DictUpdateLemmaIndexes(other, 0, "Haus",
                                     "Haus\x01"
                                     "100"),
              0);
    LexCloseSession(other);
  }
}

TEST_F(Transactions, LocksStayVisibleWhileOtherSessionsOpenAndCloseTheDictionary) {
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  long holder = 0;
  long other = 0;
  ASSERT_EQ(LexCreateSession(&holder), 0);
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(holder, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_READ), 0);
  ASSERT_EQ(DictBeginTransaction(holder, 0), 0);
  ASSERT_EQ(IndexOf(holder, 0, "Haus"),
            "Haus\x01"
            "1");
  for (int i = 0; i < 3; ++i) {
    // Writers opening the dictionary tidy the shared lock bookkeeping; a live holder's
    // lock must survive that, for readers and writers, in or outside a transaction.
    long opener = 0;
    ASSERT_EQ(LexCreateSession(&opener), 0);
    ASSERT_EQ(LexAttachDictionary(opener, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
    EXPECT_EQ(IndexOf(other, 0, "Haus"), "rc=24");
    EXPECT_EQ(IndexOf(opener, 0, "Haus"), "rc=24");
    EXPECT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                     "x\x01"
                                     "1"),
              24);
    EXPECT_EQ(DictDeleteSourceParts(h_, 0, "Haus"), 24);
    ASSERT_EQ(LexCloseSession(opener), 0);
  }
  ASSERT_EQ(DictEndTransaction(holder, 0), 0);
  EXPECT_EQ(IndexOf(other, 0, "Haus"),
            "Haus\x01"
            "1");
  EXPECT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "2"),
            0);
  LexCloseSession(holder);
  LexCloseSession(other);
}

TEST_F(Transactions, ClosingASessionInsideATransactionRollsBackAndReleases) {
  long holder = 0;
  ASSERT_EQ(LexCreateSession(&holder), 0);
  ASSERT_EQ(LexAttachDictionary(holder, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  ASSERT_EQ(DictBeginTransaction(holder, 0), 0);
  ASSERT_NE(IndexOf(holder, 0, "Haus").substr(0, 3), "rc=");
  ASSERT_EQ(PutHeadword(0, "x"), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(holder, 0, "Haus",
                                   "changed\x01"
                                   "1"),
            0);
  EXPECT_EQ(IndexOf(h_, 0, "Haus"), "rc=24");
  ASSERT_EQ(LexCloseSession(holder), 0);
  EXPECT_EQ(IndexOf(h_, 0, "Haus"),
            "Haus\x01"
            "1");
}

TEST_F(Transactions, ASecondAllocatorOfPartNumbersIsRefusedNotGivenTheSameNumbers) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  std::array<int, LEX_SYSTEM_INTS> mine{};
  std::array<int, LEX_SYSTEM_INTS> theirs{};
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(DictGetSystemStructEx(h_, 0, mine.data()), 0);
  ASSERT_EQ(DictBeginTransaction(other, 0), 0);
  // The record is read inside the write, which the first session holds: busy, not an entry.
  EXPECT_EQ(DictGetSystemStructEx(other, 0, theirs.data()), LEX_BUSY);
  mine[2] += 10;
  ASSERT_EQ(DictUpdateSystemStructEx(h_, 0, mine.data()), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  ASSERT_EQ(DictGetSystemStructEx(other, 0, theirs.data()), 0);
  EXPECT_EQ(theirs[2], mine[2]);
  EXPECT_EQ(DictEndTransaction(other, 0), 0);
  LexCloseSession(other);
}

// A session keeps the system record it read or wrote inside its write transaction (the
// part numbers of a store read it again and again): it sees its own writes, and none of it
// outlives the transaction, whether it ended, was aborted, or another session wrote the
// record between two transactions.
TEST_F(Transactions, TheSystemRecordKeptInsideATransactionEndsWithIt) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  std::array<int, LEX_SYSTEM_INTS> before{};
  ASSERT_EQ(DictGetSystemStructEx(h_, 0, before.data()), 0);
  const auto read = [](long session) {
    std::array<int, LEX_SYSTEM_INTS> rec{};
    EXPECT_EQ(DictGetSystemStructEx(session, 0, rec.data()), 0);
    return rec[2];
  };
  const auto add = [](long session, int n) {
    std::array<int, LEX_SYSTEM_INTS> rec{};
    ASSERT_EQ(DictGetSystemStructEx(session, 0, rec.data()), 0);
    rec[2] += n;
    ASSERT_EQ(DictUpdateSystemStructEx(session, 0, rec.data()), 0);
  };

  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  add(h_, 5);
  add(h_, 5);
  EXPECT_EQ(read(h_), before[2] + 10);
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_EQ(read(h_), before[2]);

  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  EXPECT_EQ(read(h_), before[2]) << "the aborted writes are not kept";
  add(h_, 1);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  EXPECT_EQ(read(other), before[2] + 1);

  ASSERT_EQ(DictBeginTransaction(other, 0), 0);
  add(other, 7);
  ASSERT_EQ(DictEndTransaction(other, 0), 0);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  EXPECT_EQ(read(h_), before[2] + 8) << "another session's commit is read";
  add(h_, 1);
  lexstore::FailNextWritesForTesting(1);
  std::array<int, LEX_SYSTEM_INTS> refused{};
  EXPECT_EQ(DictGetSystemStructEx(h_, 0, refused.data()), LEX_E_IO);
  EXPECT_EQ(read(h_), before[2] + 9);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  EXPECT_EQ(read(other), before[2] + 9);
  LexCloseSession(other);
}

// The counters a transaction takes go into the file once, with its commit, however many
// part numbers it took; a transaction aborted writes nothing.
TEST_F(Transactions, TheSystemRecordIsWrittenOnceAtTheCommit) {
  testsupport::EngineWrites counter;
  const auto writes = [&] { return counter.Count("sysrec", "update"); };
  std::array<int, LEX_SYSTEM_INTS> rec{};
  const auto takeNumbers = [&] {
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(DictGetSystemStructEx(h_, 0, rec.data()), 0);
      ++rec[2];
      ASSERT_EQ(DictUpdateSystemStructEx(h_, 0, rec.data()), 0);
    }
  };
  takeNumbers();
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_EQ(writes(), 0);
  takeNumbers();
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  EXPECT_EQ(writes(), 1);
  std::array<int, LEX_SYSTEM_INTS> stored{};
  ASSERT_EQ(DictGetSystemStructEx(h_, 0, stored.data()), 0);
  EXPECT_EQ(stored, rec);
}

// Runs in a child process (started by the test below): opens the folder's user
// dictionary, reads and changes the entry "Haus" inside a transaction, adds "child",
// reports readiness through a file and waits to be killed.
TEST(LockChild, DISABLED_HoldEntryUntilKilled) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  ASSERT_EQ(DictBeginTransaction(h, 0), 0);
  ASSERT_EQ(IndexOf(h, 0, "Haus"),
            "Haus\x01"
            "100");
  ASSERT_EQ(DictUpdateLemmaIndexes(h, 0, "Haus",
                                   "Haus\x01"
                                   "999"),
            0);
  ASSERT_EQ(DictUpdateLemmaIndexes(h, 0, "child",
                                   "child\x01"
                                   "1"),
            0);
  std::ofstream(std::filesystem::path(folder) / "ready") << "ready";
  for (;;) pause();
}

TEST_F(Transactions, AKilledHolderLeavesTheLastCommittedStateAndNoLocks) {
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "100"),
            0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("LEXSTORE_CHILD_FOLDER", folder_.string().c_str(), 1);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    execl(self.c_str(), self.c_str(), "--gtest_also_run_disabled_tests",
          "--gtest_filter=LockChild.DISABLED_HoldEntryUntilKilled", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool ready = false;
  int status = 0;
  while (!(ready = std::filesystem::exists(folder_ / "ready")) &&
         std::chrono::steady_clock::now() < deadline && waitpid(child, &status, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!ready) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the child did not get its lock";
  }
  EXPECT_EQ(IndexOf(h_, 0, "Haus"), "rc=24") << "locked by the other process";
  EXPECT_FALSE(DoesLemmaExist(h_, 0, "child"));

  ASSERT_EQ(kill(child, SIGKILL), 0);
  ASSERT_EQ(waitpid(child, &status, 0), child);

  EXPECT_EQ(IndexOf(h_, 0, "Haus"),
            "Haus\x01"
            "100");
  EXPECT_FALSE(DoesLemmaExist(h_, 0, "child"));
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  EXPECT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "101"),
            0)
      << "no stale lock";
  EXPECT_EQ(DictEndTransaction(h_, 0), 0);
  EXPECT_EQ(IndexOf(h_, 0, "Haus"),
            "Haus\x01"
            "101");
}

// Runs in a child process (started by the test below): holds the entry "Haus" of the
// folder's user dictionary, reports "ready", and on "go" (after its companion was
// shortened) releases and takes the lock again and reports what it met in "done".
TEST(LockChild, DISABLED_HoldAcrossATruncatedCompanion) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  const std::filesystem::path dir(folder);
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  ASSERT_EQ(DictBeginTransaction(h, 0), 0);
  ASSERT_EQ(IndexOf(h, 0, "Haus"),
            "Haus\x01"
            "100");
  std::ofstream(dir / "ready") << "ready";
  while (!std::filesystem::exists(dir / "go"))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::string report = IndexOf(h, 0, "Baum") + ";";  // held by the parent
  report += std::to_string(DictEndTransaction(h, 0)) + ";";
  report += std::to_string(DictBeginTransaction(h, 0)) + ";";
  report += IndexOf(h, 0, "Haus") + ";";
  report += std::to_string(DictEndTransaction(h, 0));
  LexCloseSession(h);
  std::ofstream(dir / "done.tmp") << report;
  std::filesystem::rename(dir / "done.tmp", dir / "done");
}

TEST_F(Transactions, ACompanionShortenedWhileTwoProcessesHoldLocksStopsNeither) {
  for (const char* word : {"Haus", "Baum"}) {
    const std::string index = std::string(word) +
                              "\x01"
                              "100";
    ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, word, index.c_str()), 0);
  }
  const pid_t child = StartChild(folder_, "LockChild.DISABLED_HoldAcrossATruncatedCompanion");
  ASSERT_GT(child, 0);
  int status = 0;
  if (!AwaitFile(folder_ / "ready", child)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the child did not get its lock";
  }
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(IndexOf(h_, 0, "Baum"),
            "Baum\x01"
            "100");
  EXPECT_EQ(IndexOf(h_, 0, "Haus"), "rc=24");

  // Whoever may write the companion may shorten it: the locks live on. Checked before
  // "go": after it the child releases its lock.
  std::filesystem::resize_file(Path("user.lxd-locks"), 0);
  EXPECT_EQ(IndexOf(h_, 0, "Haus"), "rc=24") << "still the child's";
  std::ofstream(folder_ / "go") << "go";
  const bool done = AwaitFile(folder_ / "done", child);
  if (!done) kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(done);
  std::ifstream in(folder_ / "done");
  std::string report;
  std::getline(in, report);
  EXPECT_EQ(report,
            "rc=24;0;0;Haus\x01"
            "100;0");
  EXPECT_EQ(DictEndTransaction(h_, 0), 0);

  // The parent's session, the companion still short, locks and releases as before.
  std::filesystem::resize_file(Path("user.lxd-locks"), 0);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  EXPECT_EQ(IndexOf(h_, 0, "Haus"),
            "Haus\x01"
            "100");
  EXPECT_EQ(DictEndTransaction(h_, 0), 0);
}

// Runs in a child process (started by the test below): opens the folder's dictionaries,
// changes "Haus" inside a transaction, reports "ready" and on "go" commits.
TEST(LockChild, DISABLED_WriteUntilGo) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  const std::filesystem::path dir(folder);
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  ASSERT_EQ(DictBeginTransaction(h, 0), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(h, 0, "Haus",
                                   "Haus\x01"
                                   "200"),
            0);
  std::ofstream(dir / "ready") << "ready";
  while (!std::filesystem::exists(dir / "go"))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(DictEndTransaction(h, 0), 0);
  LexCloseSession(h);
}

TEST_F(Transactions, ASessionOpensAndReadsAtOnceWhileAnotherProcessWrites) {
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "100"),
            0);
  // This process holds the dictionary no more: its next open is its first connection,
  // which must see that the child's connection is alive.
  ASSERT_EQ(DictCloseDBEx(h_, 0), 0);
  const pid_t child = StartChild(folder_, "LockChild.DISABLED_WriteUntilGo");
  ASSERT_GT(child, 0);
  int status = 0;
  if (!AwaitFile(folder_ / "ready", child)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the child did not start writing";
  }
  // Opening writes nothing: it neither waits for the writer nor fails.
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  EXPECT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  EXPECT_EQ(IndexOf(other, 0, "Haus"),
            "Haus\x01"
            "100");
  std::ofstream(folder_ / "go") << "go";
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(IndexOf(other, 0, "Haus"),
            "Haus\x01"
            "200")
      << "the commit went through";
  LexCloseSession(other);
}

// A change stamp moves with another session's commit and with this session's own changes,
// never with this session's commit alone; in held reads it stays as their snapshot saw it.
TEST_F(Transactions, TheChangeStampMovesWithOtherCommitsAndOwnChanges) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  LexChangeStamp start;
  ASSERT_EQ(LexGetChangeStamp(h_, 0, &start), 0);

  // This session's change and commit: its count moves, the data version does not.
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  LexChangeStamp inside;
  ASSERT_EQ(LexGetChangeStamp(h_, 0, &inside), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  LexChangeStamp own;
  ASSERT_EQ(LexGetChangeStamp(h_, 0, &own), 0);
  EXPECT_EQ(own.dataVersion, start.dataVersion);
  EXPECT_GT(own.ownChanges, start.ownChanges);
  EXPECT_EQ(own, inside);

  // Another session's commit moves the data version, once the held reads end.
  ASSERT_EQ(LexBeginReads(h_), 0);
  LexChangeStamp held;
  ASSERT_EQ(LexGetChangeStamp(h_, 0, &held), 0);
  EXPECT_EQ(held, own);
  ASSERT_EQ(DictUpdateLemmaIndexes(other, 0, "Tisch",
                                   "Tisch\x01"
                                   "1"),
            0);
  LexChangeStamp stillHeld;
  ASSERT_EQ(LexGetChangeStamp(h_, 0, &stillHeld), 0);
  EXPECT_EQ(stillHeld, held);
  ASSERT_EQ(LexEndReads(h_), 0);
  LexChangeStamp afterOther;
  ASSERT_EQ(LexGetChangeStamp(h_, 0, &afterOther), 0);
  EXPECT_NE(afterOther.dataVersion, own.dataVersion);
  EXPECT_EQ(afterOther.ownChanges, own.ownChanges);
  LexCloseSession(other);

  LexChangeStamp none;
  EXPECT_NE(LexGetChangeStamp(h_, 5, &none), 0);  // an empty slot
  EXPECT_EQ(LexGetChangeStamp(h_, 0, nullptr), LEX_E_ARGUMENT);
}

// A second process: a batch writer that holds the write lock a while for each of its
// changes and begins the next at once, longer in all than the engine waits for a writer.
// It notes "begun" in the folder once its first change holds the lock.
constexpr int kBatchChanges = 30;
TEST(TransactionsChild, DISABLED_CommitOneChangeAfterAnother) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  for (int i = 0; i < kBatchChanges; ++i) {
    const std::string word = "Kette" + std::to_string(i);
    const std::string index = word +
                              "\x01"
                              "1";
    ASSERT_EQ(DictBeginTransaction(h, 0), 0);
    ASSERT_EQ(DictUpdateLemmaIndexes(h, 0, word.c_str(), index.c_str()), 0);
    if (i == 0) std::ofstream(std::filesystem::path(folder) / "begun") << "1\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(DictEndTransaction(h, 0), 0);
  }
  ASSERT_EQ(LexCloseSession(h), 0);
}

// A writer waits for another writer as long as that one commits now and then: each of its
// commits renews the wait, so a change is not refused as busy while a batch writer in
// another process stores change after change (only one holding the lock without a commit
// for the whole wait makes it busy: ASecondAllocatorOfPartNumbersIsRefused...).
TEST_F(Transactions, AWriterWaitsForABatchWriterThatCommitsAsItGoes) {
  const std::filesystem::path folder = std::filesystem::path(Path(""));
  const pid_t child = StartChild(folder, "TransactionsChild.DISABLED_CommitOneChangeAfterAnother");
  ASSERT_GT(child, 0);
  ASSERT_TRUE(AwaitFile(folder / "begun", child));
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  EXPECT_EQ(PutHeadword(0, "Mein"), 0);
  EXPECT_EQ(DictEndTransaction(h_, 0), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(IndexOf(h_, 0, "Mein"),
            "Mein\x01"
            "1");
  for (int i = 0; i < kBatchChanges; ++i) {
    const std::string word = "Kette" + std::to_string(i);
    EXPECT_EQ(IndexOf(h_, 0, word.c_str()), word +
                                                "\x01"
                                                "1");
  }
}

}  // namespace
}  // namespace lexstore_test
