// Entry locks held by one session against another: the session's own locks, and a
// transaction that locks more entries than single locks are kept for.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "lexstore_child.h"
#include "lexstore_fixture.h"
#include "platform/hostlibs/lexstore/entrylocks.h"

namespace lexstore_test {
namespace {

constexpr int kEscalateAt = static_cast<int>(lexstore::EntryLocks::kEscalateAt);

// The result of reading word's lemma index for editing (which locks it inside a
// transaction): 0 found, 80 not found, 24 locked by another session.
int ReadForEdit(long h, const std::string& word) {
  char index[LEX_MAX_INDEX];
  char headword[LEX_MAX_HEADWORD];
  return DictGetLemmaIndexes(h, 0, word.c_str(), LEX_MODE_EXACT, index, headword);
}

int Change(long h, const std::string& word) {
  const std::string index = word + "\x01" + "7";
  return DictUpdateLemmaIndexes(h, 0, word.c_str(), index.c_str());
}

std::string Word(int i) { return "wort" + std::to_string(i); }

// Whether the thread id is asleep in a timed sleep (its system call, as the kernel shows it).
bool Sleeping(pid_t thread) {
  if (thread == 0) return false;
  std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
  long call = -1;
  in >> call;
  return call == SYS_clock_nanosleep || call == SYS_nanosleep;
}

class Locks : public LexstoreTest {
 protected:
  void SetUp() override {
    LexstoreTest::SetUp();
    ASSERT_EQ(LexCreateSession(&other_), 0);
    ASSERT_EQ(LexAttachDictionary(other_, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  }
  void TearDown() override {
    LexCloseSession(other_);
    LexstoreTest::TearDown();
  }
  // Reads words first .. first + count - 1 for editing in h's open transaction.
  void ReadWords(long h, int first, int count) {
    for (int i = first; i < first + count; ++i) {
      const int rc = ReadForEdit(h, Word(i));
      ASSERT_TRUE(rc == 0 || rc == LEX_NOT_FOUND) << Word(i) << ": " << rc;
    }
  }

  long other_ = 0;
};

// The session's own locks let its changes through, and they end with its transaction: once
// another session locks the entry, the former holder's change is refused.
TEST_F(Locks, OwnLocksLetOwnChangesThroughUntilTheTransactionEnds) {
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "end" : "abort");
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    ASSERT_EQ(ReadForEdit(h_, "Haus"), 0);
    EXPECT_EQ(Change(h_, "Haus"), 0);
    EXPECT_EQ(DictUpdateSourcePartsChar(h_, 0, "Haus\t1\x01x"), 0);
    EXPECT_EQ(DictDeleteSourceParts(h_, 0, "Haus"), 0);
    EXPECT_EQ(Change(other_, "Haus"), 24);
    EXPECT_EQ(DictDeleteSourceParts(other_, 0, "Haus"), 24);
    ASSERT_EQ(commit ? DictEndTransaction(h_, 0) : DictAbortTransaction(h_, 0), 0);

    ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
    ASSERT_EQ(ReadForEdit(other_, "Haus"), 0);
    EXPECT_EQ(Change(h_, "Haus"), 24) << "the former holder's lock is gone";
    EXPECT_EQ(DictDeleteSourceParts(h_, 0, "Haus"), 24);
    EXPECT_EQ(ReadForEdit(h_, "Haus"), 24);
    ASSERT_EQ(DictAbortTransaction(other_, 0), 0);
    EXPECT_EQ(Change(h_, "Haus"), 0);
  }
}

// A store (a bulk load) takes its entries inside its write: it never holds one while it waits
// for the write, so whoever holds the write may wait for it.
TEST_F(Locks, AStoreTakesItsEntriesInsideItsWrite) {
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  ASSERT_EQ(LexSetBulkDurability(h_, 0, 1), 0);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  EXPECT_EQ(LexHoldsChanges(h_, 0), 0);
  ASSERT_EQ(ReadForEdit(h_, "Haus"), 0);
  EXPECT_NE(LexHoldsChanges(h_, 0), 0) << "the lock was taken outside the write";
  // Meanwhile another store waits for the write before it takes any entry: it holds none.
  ASSERT_EQ(LexSetBulkDurability(other_, 0, 1), 0);
  std::atomic<int> otherRead{-1};
  std::thread otherStore([&] {
    DictBeginTransaction(other_, 0);
    otherRead = ReadForEdit(other_, "Haus");
    DictAbortTransaction(other_, 0);
  });
  EXPECT_EQ(Change(h_, "Haus"), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  otherStore.join();
  EXPECT_EQ(otherRead, 0);
  ASSERT_EQ(LexSetBulkDurability(h_, 0, 0), 0);
  ASSERT_EQ(LexSetBulkDurability(other_, 0, 0), 0);
}

// Who may wait for an entry another holds. A store's lock (marked so) is waited for by a
// session that holds nothing or holds the write (the store, which locks only inside its
// write, is then letting go), and by a change inside the write; a session that holds
// another entry outside the write does not wait. A lock without the mark is an edit: refused
// at once by everyone. The holder here is a store between its commit and its letting go.
TEST_F(Locks, AStoreLettingGoIsWaitedForAndAnEditIsRefusedAtOnce) {
  ASSERT_EQ(PutHeadword(0, "Haus"), 0);
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  enum class Asker { HoldsNothing, HoldsTheWrite, ChangesInTheWrite, HoldsAnotherEntry };
  const struct Case {
    const char* name;
    bool store;  // the holder's lock is a store's
    Asker asker;
    bool waits;  // the asker gets the entry once the holder lets go
  } cases[] = {
      {"a store's, the asker holds nothing", true, Asker::HoldsNothing, true},
      {"a store's, the asker holds the write", true, Asker::HoldsTheWrite, true},
      {"a store's, a change in the write", true, Asker::ChangesInTheWrite, true},
      {"a store's, the asker holds another entry", true, Asker::HoldsAnotherEntry, false},
      {"an edit's, the asker holds nothing", false, Asker::HoldsNothing, false},
      {"an edit's, the asker holds the write", false, Asker::HoldsTheWrite, false},
      {"an edit's, a change in the write", false, Asker::ChangesInTheWrite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lexstore::EntryLocks holder;
    ASSERT_EQ(holder.Open(Path("user.lxd"), true), 0);
    holder.SetBrief(c.store);
    ASSERT_EQ(holder.Acquire('L', "Haus", false), 0);
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    if (c.asker == Asker::HoldsTheWrite || c.asker == Asker::ChangesInTheWrite) {
      ASSERT_EQ(Change(h_, "Hund"), 0);
    }
    if (c.asker == Asker::HoldsAnotherEntry) {
      ASSERT_EQ(ReadForEdit(h_, "Hund"), 0);
    }
    std::atomic<pid_t> askerId{0};
    std::atomic<int> answer{-1};
    std::thread asker([&] {
      askerId = static_cast<pid_t>(::syscall(SYS_gettid));
      answer = c.asker == Asker::ChangesInTheWrite ? Change(h_, "Haus") : ReadForEdit(h_, "Haus");
    });
    if (c.waits) {
      // Let go once the asker answered or sleeps in its wait.
      while (answer == -1 && !Sleeping(askerId)) std::this_thread::yield();
      holder.ReleaseAll();
    }
    asker.join();
    EXPECT_EQ(answer, c.waits ? 0 : 24);
    ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  }
}

// A transaction that changed the dictionary locks up to kEscalateAt entries each alone;
// one more locks every entry of the dictionary until it ends, while the holder goes on as
// before. One that changed nothing keeps its locks single, so other sessions can write.
TEST_F(Locks, OneMoreThanTheSingleLocksKeptLocksEveryEntryUntilTheEnd) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  struct Case {
    int read;
    bool changed;   // the holder changed the dictionary first
    int unrelated;  // what another session finds for an entry the holder did not read
  };
  for (const Case c : {Case{kEscalateAt, true, 0}, Case{kEscalateAt + 1, false, 0},
                       Case{kEscalateAt + 1, true, 24}}) {
    SCOPED_TRACE(std::to_string(c.read) + (c.changed ? " changed" : ""));
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    if (c.changed) {
      ASSERT_EQ(Change(h_, "Anfang"), 0);
    }
    ReadWords(h_, 0, c.read);
    // A plain read (outside a transaction) is stopped by the holder's single lock, however
    // many it holds, but not by its lock over every other entry, which says nothing of one.
    EXPECT_EQ(ReadForEdit(other_, Word(0)), 24);
    EXPECT_EQ(ReadForEdit(other_, Word(c.read - 1)), 24);
    EXPECT_EQ(ReadForEdit(other_, "Hund"), 0);
    EXPECT_EQ(Change(other_, Word(c.read - 1)), 24);
    ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
    EXPECT_EQ(ReadForEdit(other_, "Hund"), c.unrelated);
    ASSERT_EQ(DictAbortTransaction(other_, 0), 0);
    // The write transaction keeps the other session's changes out either way; without it
    // an entry the holder did not read is the other's to change.
    if (c.unrelated == 24 || !c.changed) {
      EXPECT_EQ(Change(other_, "Hund"), c.unrelated);
    }

    EXPECT_EQ(Change(h_, Word(0)), 0);
    EXPECT_EQ(ReadForEdit(h_, "Hund"), 0) << "the holder reads and changes any entry";
    EXPECT_EQ(Change(h_, "Hund"), 0);
    EXPECT_EQ(ReadForEdit(h_, Word(c.read + 5)), LEX_NOT_FOUND);
    ASSERT_EQ(DictEndTransaction(h_, 0), 0);

    EXPECT_EQ(Change(other_, Word(0)), 0) << "the end releases every lock";
    ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
    EXPECT_EQ(ReadForEdit(other_, "Hund"), 0);
    EXPECT_EQ(ReadForEdit(h_, "Hund"), LEX_LOCKED) << "nothing of the holder's is left";
    ASSERT_EQ(DictAbortTransaction(other_, 0), 0);
  }
}

// While another session holds an entry, a holder past kEscalateAt keeps single locks, so
// that session's lock is still reported and its other entries stay free; once it ended,
// the holder locks every entry at its next try.
TEST_F(Locks, AnotherSessionsLockKeepsTheLocksSingleAndStaysReported) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
  ASSERT_EQ(ReadForEdit(other_, "Hund"), 0);

  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(Change(h_, "Anfang"), 0);
  ReadWords(h_, 0, 2 * kEscalateAt + 1);
  EXPECT_EQ(ReadForEdit(h_, "Hund"), 24);
  EXPECT_EQ(Change(h_, "Hund"), 24);
  EXPECT_EQ(ReadForEdit(other_, "Katze"), LEX_NOT_FOUND) << "entries the holder did not read";
  EXPECT_EQ(ReadForEdit(other_, Word(7)), 24);
  ASSERT_EQ(DictAbortTransaction(other_, 0), 0);

  ReadWords(h_, 2 * kEscalateAt + 1, kEscalateAt);
  ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
  EXPECT_EQ(ReadForEdit(other_, "Katze"), 24) << "every entry is locked now";
  ASSERT_EQ(DictAbortTransaction(other_, 0), 0);
  EXPECT_EQ(Change(h_, "Hund"), 0);
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_EQ(Change(other_, "Katze"), 0);
}

// A write transaction that checks more than kEscalateAt entries for its changes (a bulk
// load) locks every entry until it ends, unless another session holds one; one that changes
// fewer keeps no lock, and another session may take any entry it did not read.
TEST_F(Locks, ManyChangesInOneTransactionLockEveryEntryUntilTheEnd) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  struct Case {
    int changed;
    bool otherHolds;  // another session holds "Katze" while the changes run
    int unrelated;    // what another session finds reading "Hund" for editing
  };
  for (const Case c : {Case{kEscalateAt, false, 0}, Case{kEscalateAt + 1, false, 24},
                       Case{2 * kEscalateAt + 1, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.changed) + (c.otherHolds ? " beside a holder" : ""));
    if (c.otherHolds) {
      ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
      ASSERT_EQ(ReadForEdit(other_, "Katze"), LEX_NOT_FOUND);
    }
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    for (int i = 0; i < c.changed; ++i) ASSERT_EQ(Change(h_, Word(i)), 0) << Word(i);
    if (c.otherHolds) {
      EXPECT_EQ(Change(h_, "Katze"), 24) << "the other session's lock stays reported";
      EXPECT_EQ(ReadForEdit(other_, "Hund"), 0);
      ASSERT_EQ(DictAbortTransaction(other_, 0), 0);
    } else {
      EXPECT_EQ(ReadForEdit(other_, "Hund"), 0) << "a plain read is no edit";
      ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
      EXPECT_EQ(ReadForEdit(other_, "Hund"), c.unrelated);
      ASSERT_EQ(DictAbortTransaction(other_, 0), 0);
    }
    EXPECT_EQ(Change(h_, "Hund"), 0);
    ASSERT_EQ(DictEndTransaction(h_, 0), 0);

    ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
    EXPECT_EQ(ReadForEdit(other_, "Hund"), 0) << "the end releases every lock";
    ASSERT_EQ(DictAbortTransaction(other_, 0), 0);
  }
  // Once the holder has gone, the next bulk transaction locks every entry.
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  for (int i = 0; i <= kEscalateAt; ++i) ASSERT_EQ(Change(h_, Word(i)), 0);
  ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
  EXPECT_EQ(ReadForEdit(other_, "Katze"), 24);
  ASSERT_EQ(DictAbortTransaction(other_, 0), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
}

// Runs in a child process (started by the test below): changes the folder's user
// dictionary and reads one entry more than kEscalateAt for editing in one transaction,
// reports "ready" and waits to be killed.
TEST(LocksChild, DISABLED_HoldEveryEntryUntilKilled) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  ASSERT_EQ(DictBeginTransaction(h, 0), 0);
  ASSERT_EQ(Change(h, "child"), 0);
  for (int i = 0; i <= kEscalateAt; ++i) ASSERT_EQ(ReadForEdit(h, Word(i)), LEX_NOT_FOUND);
  std::ofstream(std::filesystem::path(folder) / "ready") << "ready";
  for (;;) pause();
}

// Another process holding every entry keeps this one's reads for editing and changes out;
// its death releases them all and leaves nothing of its transaction.
TEST_F(Locks, AProcessHoldingEveryEntryReleasesThemAllWhenKilled) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  const pid_t child = StartChild(folder_, "LocksChild.DISABLED_HoldEveryEntryUntilKilled");
  ASSERT_GT(child, 0);
  int status = 0;
  if (!AwaitFile(folder_ / "ready", child)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the child did not lock every entry";
  }
  EXPECT_EQ(ReadForEdit(h_, "Hund"), 0) << "a plain read is no edit";
  EXPECT_EQ(Change(h_, "Hund"), 24);
  EXPECT_EQ(DictDeleteSourceParts(h_, 0, "Hund"), 24);
  ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
  EXPECT_EQ(ReadForEdit(other_, "Katze"), 24);
  ASSERT_EQ(DictAbortTransaction(other_, 0), 0);

  ASSERT_EQ(kill(child, SIGKILL), 0);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(ReadForEdit(h_, "Hund"), 0);
  EXPECT_EQ(Change(h_, "Hund"), 0);
  EXPECT_FALSE(DoesLemmaExist(h_, 0, "child"));
  ASSERT_EQ(DictBeginTransaction(other_, 0), 0);
  EXPECT_EQ(ReadForEdit(other_, Word(3)), LEX_NOT_FOUND) << "no stale lock";
  ASSERT_EQ(DictAbortTransaction(other_, 0), 0);
}

}  // namespace
}  // namespace lexstore_test
