// Plain reads (outside a transaction) of entries that other sessions edit: a read names an
// entry being edited as such however many reads found it free before, and however the
// companion of the locks was cut short under it.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

constexpr int kLocksBeforeEscalating = static_cast<int>(lexstore::EntryLocks::kEscalateAt);

// Reading word's lemma index with its index text: outside a transaction a plain read
// (0 found, 80 not found, 24 being edited), inside one a read for editing that locks it.
int Read(long h, const std::string& word) {
  char index[LEX_MAX_INDEX];
  char headword[LEX_MAX_HEADWORD];
  return DictGetLemmaIndexes(h, 0, word.c_str(), LEX_MODE_EXACT, index, headword);
}

// Plain reads of a few entries, many times over, as a reader that found them free.
void ReadFreeEntriesOften(long h) {
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(Read(h, "Hund"), 0);
    ASSERT_EQ(Read(h, "Katze"), 0);
  }
}

class PlainReads : public LexstoreTest {
 protected:
  void SetUp() override {
    LexstoreTest::SetUp();
    for (const char* word : {"Hund", "Katze"}) ASSERT_EQ(PutHeadword(0, word), 0);
    ASSERT_EQ(LexCreateSession(&editor_), 0);
    ASSERT_EQ(LexAttachDictionary(editor_, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  }
  void TearDown() override {
    LexCloseSession(editor_);
    LexstoreTest::TearDown();
  }
  long editor_ = 0;
};

// Each way of holding entries, taken twice (the second time after the reader found
// everything free again): the entry read for editing alone, or every entry after a
// transaction that changed the dictionary read more than the single locks kept, where the
// lock over every entry says nothing of one and only the entries read alone count.
TEST_F(PlainReads, SeeEveryEditBeginAndEndHoweverOftenTheyReadBefore) {
  struct Case {
    const char* name;
    int moreReads;  // entries the editor reads for editing after "Hund"
  };
  for (const Case c : {Case{"one entry", 0}, Case{"every entry", kLocksBeforeEscalating + 1}}) {
    for (const bool commit : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (commit ? ", ended" : ", aborted"));
      ReadFreeEntriesOften(h_);
      ASSERT_EQ(DictBeginTransaction(editor_, 0), 0);
      if (c.moreReads > 0) {
        ASSERT_EQ(DictUpdateLemmaIndexes(editor_, 0, "Anfang",
                                         "Anfang\x01"
                                         "1"),
                  0);
      }
      ASSERT_EQ(Read(editor_, "Hund"), 0);
      for (int i = 0; i < c.moreReads; ++i)
        ASSERT_EQ(Read(editor_, "wort" + std::to_string(i)), LEX_NOT_FOUND);
      EXPECT_EQ(Read(h_, "Hund"), LEX_LOCKED);
      EXPECT_EQ(Read(h_, "Katze"), 0) << "an entry nobody edits";
      EXPECT_EQ(Read(h_, "Hund"), LEX_LOCKED) << "asked again";
      ASSERT_EQ(commit ? DictEndTransaction(editor_, 0) : DictAbortTransaction(editor_, 0), 0);
      EXPECT_EQ(Read(h_, "Hund"), 0) << "the edit ended";
    }
  }
}

// An entry another session holds for one store (a bulk load: an import, a merge) is nobody's
// edit: a plain read, alone or among held reads, finds it as the last commit left it, and the
// store once committed; the same hold by a session that edits is still named.
TEST_F(PlainReads, AnEntryHeldForOneStoreReadsAsTheLastCommitLeftIt) {
  const auto index = [](long h, const char* word) {
    char text[LEX_MAX_INDEX] = "";
    const int rc = DictGetLemmaIndexes(h, 0, word, LEX_MODE_EXACT, text, nullptr);
    return rc == 0 ? std::string(text) : "rc=" + std::to_string(rc);
  };
  const std::string before = index(h_, "Hund");
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "among held reads" : "alone");
    ASSERT_EQ(LexSetBulkDurability(editor_, 0, 1), 0);
    ASSERT_EQ(DictBeginTransaction(editor_, 0), 0);
    ASSERT_EQ(Read(editor_, "Hund"), 0);
    ASSERT_EQ(DictUpdateLemmaIndexes(editor_, 0, "Hund",
                                     "Hund\x01"
                                     "77"),
              0);
    if (held) {
      ASSERT_EQ(LexBeginReads(h_), 0);
    }
    EXPECT_EQ(index(h_, "Hund"), before);
    EXPECT_EQ(Read(h_, "Katze"), 0);
    if (held) {
      ASSERT_EQ(LexEndReads(h_), 0);
    }
    ASSERT_EQ(DictAbortTransaction(editor_, 0), 0);
    ASSERT_EQ(LexSetBulkDurability(editor_, 0, 0), 0);
  }
  ASSERT_EQ(LexSetBulkDurability(editor_, 0, 1), 0);
  ASSERT_EQ(DictBeginTransaction(editor_, 0), 0);
  ASSERT_EQ(Read(editor_, "Hund"), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(editor_, 0, "Hund",
                                   "Hund\x01"
                                   "77"),
            0);
  ASSERT_EQ(DictEndTransaction(editor_, 0), 0);
  ASSERT_EQ(LexSetBulkDurability(editor_, 0, 0), 0);
  EXPECT_EQ(index(h_, "Hund"),
            "Hund\x01"
            "77");
  // The same hold, outside a bulk load: an edit.
  ASSERT_EQ(DictBeginTransaction(editor_, 0), 0);
  ASSERT_EQ(Read(editor_, "Hund"), 0);
  EXPECT_EQ(Read(h_, "Hund"), LEX_LOCKED);
  ASSERT_EQ(DictAbortTransaction(editor_, 0), 0);
}

// A reader whose companion someone cut short reads on without a fault, and still names an
// entry that is edited from then on, whether the companion stays short or a lock made it
// grow again.
TEST_F(PlainReads, ACompanionCutShortUnderTheReaderStopsNoReadAndHidesNoEdit) {
  for (const bool growBack : {false, true}) {
    SCOPED_TRACE(growBack ? "grown back" : "left short");
    ReadFreeEntriesOften(h_);
    std::filesystem::resize_file(Path("user.lxd-locks"), 0);
    if (growBack) {
      ASSERT_EQ(DictBeginTransaction(editor_, 0), 0);
      ASSERT_EQ(Read(editor_, "Katze"), 0);
      ASSERT_EQ(DictEndTransaction(editor_, 0), 0);
    }
    ReadFreeEntriesOften(h_);
    ASSERT_EQ(DictBeginTransaction(editor_, 0), 0);
    ASSERT_EQ(Read(editor_, "Hund"), 0);
    EXPECT_EQ(Read(h_, "Hund"), LEX_LOCKED);
    EXPECT_EQ(Read(h_, "Katze"), 0);
    ASSERT_EQ(DictEndTransaction(editor_, 0), 0);
    EXPECT_EQ(Read(h_, "Hund"), 0);
  }
}

// A reader who may not write the companion maps its stamp read-only, or, where the
// companion is still empty (as sessions made it before its first bytes were used), asks
// the kernel on each read: either way it names the entry being edited.
TEST_F(PlainReads, AReaderWhoMayNotWriteTheCompanionStillSeesEdits) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to switch users";
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  const std::string path = Path("user.lxd");
  const std::string companion = path + "-locks";
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty companion" : "companion with its stamp");
    LexCloseSession(editor_);
    LexCloseSession(h_);
    h_ = editor_ = 0;
    if (empty) {
      std::filesystem::remove(companion);
      std::ofstream(companion).close();
    }
    ASSERT_EQ(::chmod(companion.c_str(), 0644), 0);
    ASSERT_EQ(std::filesystem::file_size(companion), empty ? 0u : 8u);
    ASSERT_EQ(LexCreateSession(&editor_), 0);
    ASSERT_EQ(LexAttachDictionary(editor_, 0, path.c_str(), LEX_OPEN_WRITE), 0);
    if (empty) std::filesystem::resize_file(companion, 0);  // as the older sessions left it
    ASSERT_EQ(DictBeginTransaction(editor_, 0), 0);
    ASSERT_EQ(Read(editor_, "Hund"), 0);
    const int seen = AsAnotherUser([&path] {
      long h = 0;
      if (LexCreateSession(&h) != 0 || LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_READ) != 0)
        return 90;
      const int hund = Read(h, "Hund");
      const int katze = Read(h, "Katze");
      const int again = Read(h, "Hund");
      return hund == LEX_LOCKED && katze == 0 && again == LEX_LOCKED ? 0 : 91;
    });
    EXPECT_EQ(seen, 0);
    ASSERT_EQ(DictEndTransaction(editor_, 0), 0);
    EXPECT_EQ(AsAnotherUser([&path] {
                long h = 0;
                LexCreateSession(&h);
                LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_READ);
                return Read(h, "Hund");
              }),
              0);
  }
}

// Runs in a child process (started by the test below): edits "Hund", reports "editing",
// on "next" ends that edit and edits "Katze", reports "next-editing" and waits to be killed.
TEST(PlainReadsChild, DISABLED_EditOneThenAnother) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  const std::filesystem::path dir(folder);
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  ASSERT_EQ(DictBeginTransaction(h, 0), 0);
  ASSERT_EQ(Read(h, "Hund"), 0);
  std::ofstream(dir / "editing") << "editing";
  while (!std::filesystem::exists(dir / "next"))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(DictEndTransaction(h, 0), 0);
  ASSERT_EQ(DictBeginTransaction(h, 0), 0);
  ASSERT_EQ(Read(h, "Katze"), 0);
  std::ofstream(dir / "next-editing") << "next-editing";
  for (;;) pause();
}

// Another process's edits are seen by the next plain read: as they begin, when the
// process moves on to another entry, and when it dies.
TEST_F(PlainReads, AnotherProcessesEditIsSeenByTheNextRead) {
  ReadFreeEntriesOften(h_);
  const pid_t child = StartChild(folder_, "PlainReadsChild.DISABLED_EditOneThenAnother");
  ASSERT_GT(child, 0);
  int status = 0;
  const auto stop = [&] {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  };
  if (!AwaitFile(folder_ / "editing", child)) {
    stop();
    FAIL() << "the child did not begin its edit";
  }
  EXPECT_EQ(Read(h_, "Hund"), LEX_LOCKED);
  EXPECT_EQ(Read(h_, "Katze"), 0);
  std::ofstream(folder_ / "next") << "next";
  if (!AwaitFile(folder_ / "next-editing", child)) {
    stop();
    FAIL() << "the child did not begin its second edit";
  }
  EXPECT_EQ(Read(h_, "Hund"), 0);
  EXPECT_EQ(Read(h_, "Katze"), LEX_LOCKED);
  stop();
  EXPECT_EQ(Read(h_, "Katze"), 0) << "its locks died with it";
}

}  // namespace
}  // namespace lexstore_test
