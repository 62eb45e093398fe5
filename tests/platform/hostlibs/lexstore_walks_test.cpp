// Walks with DictGetNext/PrevLemmaIndexes go on from where they stood; interleaved with
// changes of this session, other sessions, other processes and other cursors, each step
// must still give what a fresh seek from the cursor would give.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "lexstore_fixture.h"

namespace lexstore_test {
namespace {

using Walks = LexstoreTest;

// Moves walk cursors through a dictionary and checks what each step gives after its content
// changed, through the same session, a second session, a child process or an aborted transaction.
// Next, Prev and Seek turn an engine call into one string, headword=index or rc=N, so that a find
// and a failure code compare in the same assertion. The random test at the end keeps std::map
// models of what each session sees, and Expected works out the right answer from them. That holds
// only because the models sort with DictStrCmp: in plain byte order the neighbours of a word could
// differ from the engine's.
struct Collated {
  bool operator()(const std::string& a, const std::string& b) const {
    // Words for which DictStrCmp gives 0 are one key of the map: assigning to such a word again
    // replaces the index text but keeps the spelling stored first.
    return DictStrCmp(0, 0, a.c_str(), -1, b.c_str(), -1) < 0;
  }
};
using Model = std::map<std::string, std::string, Collated>;  // headword -> index text

// The engine call takes the index buffer before the headword buffer, the reverse of their order in
// the string given back.
std::string Next(long h, int dict) {
  char hw[LEX_MAX_HEADWORD] = "";
  char index[LEX_MAX_INDEX] = "";
  const int rc = DictGetNextLemmaIndexes(h, dict, index, hw);
  return rc == 0 ? std::string(hw) + "=" + index : "rc=" + std::to_string(rc);
}

std::string Prev(long h, int dict) {
  char hw[LEX_MAX_HEADWORD] = "";
  char index[LEX_MAX_INDEX] = "";
  const int rc = DictGetPrevLemmaIndexes(h, dict, index, hw);
  return rc == 0 ? std::string(hw) + "=" + index : "rc=" + std::to_string(rc);
}

std::string Seek(long h, int dict, const std::string& word, int mode) {
  char hw[LEX_MAX_HEADWORD] = "";
  char index[LEX_MAX_INDEX] = "";
  const int rc = DictGetLemmaIndexes(h, dict, word.c_str(), mode, index, hw);
  return rc == 0 ? std::string(hw) + "=" + index : "rc=" + std::to_string(rc);
}

// What a fresh seek after (forward) or before the cursor gives in the model.
std::string Expected(const Model& model, std::optional<std::string>& cursor, bool forward) {
  // Without a cursor a step fails in either direction; it does not start at an end of the
  // dictionary.
  if (!cursor) return "rc=80";
  // Both bounds work when the cursor's own headword is gone, since they compare and need no match.
  // With a, c, e and the cursor on c, forward gives e, while backward finds c and steps back to a;
  // with c deleted the answers are the same.
  auto it = forward ? model.upper_bound(*cursor) : model.lower_bound(*cursor);
  if (!forward) {
    if (it == model.begin()) return "rc=80";
    --it;
  } else if (it == model.end()) {
    return "rc=80";
  }
  // Set only on success, so a step past either end leaves the cursor where it was and a step the
  // other way goes on from there.
  cursor = it->first;
  return it->first + "=" + it->second;
}

TEST_F(Walks, AWalkSeesChangesMadeBetweenItsSteps) {
  for (const char* w : {"a", "c", "e", "g"}) ASSERT_EQ(PutHeadword(0, w), 0);
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);

  // The literal is split because a hex escape takes in all hex digits that follow: in one piece,
  // the 1 would become part of the escape.
  ASSERT_EQ(Seek(h_, 0, "a", LEX_MODE_EXACT),
            "a=a\x01"
            "1");
  ASSERT_EQ(Next(h_, 0),
            "c=c\x01"
            "1");
  // The cursor stands on c, so d lands between it and e. A walk that had fetched its next row
  // ahead would give e.
  ASSERT_EQ(DictUpdateLemmaIndexes(other, 0, "d",
                                   "d\x01"
                                   "2"),
            0);  // another session
  EXPECT_EQ(Next(h_, 0),
            "d=d\x01"
            "2");
  // The cursor is on d and e is deleted before the walk gets there, so the next step must pass on
  // to g.
  ASSERT_EQ(DictDeleteLemmaIndexes(other, 0, "e"), 0);
  EXPECT_EQ(Next(h_, 0),
            "g=g\x01"
            "1");
  EXPECT_EQ(Prev(h_, 0),
            "d=d\x01"
            "2")
      << "turning back";
  ASSERT_EQ(PutHeadword(0, "b"), 0);  // this session, outside a transaction
  EXPECT_EQ(Prev(h_, 0),
            "c=c\x01"
            "1");
  // Shows that b, put in while the cursor stood on d, is met on the way back.
  EXPECT_EQ(Prev(h_, 0),
            "b=b\x01"
            "1");

  // The cursor stands on b here. The transaction adds bb right after it and then deletes c, so the
  // two steps inside give bb and d.
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "bb"), 0);
  EXPECT_EQ(Next(h_, 0),
            "bb=bb\x01"
            "1")
      << "this session's change inside its transaction";
  ASSERT_EQ(DictDeleteLemmaIndexes(h_, 0, "c"), 0);
  EXPECT_EQ(Next(h_, 0),
            "d=d\x01"
            "2");
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  // From d the walk meets c again, since its deletion was undone; the step after that gives b, not
  // the bb that was undone as well.
  EXPECT_EQ(Prev(h_, 0),
            "c=c\x01"
            "1")
      << "the aborted changes are gone";
  EXPECT_EQ(Prev(h_, 0),
            "b=b\x01"
            "1");

  // Another cursor of the other session walking the same file does not move this one.
  ASSERT_EQ(Seek(other, 0, "g", LEX_MODE_EXACT),
            "g=g\x01"
            "1");
  EXPECT_EQ(Next(h_, 0),
            "c=c\x01"
            "1");
  // The other session steps from g to d because e stays deleted, while the first session's cursor
  // remains on c.
  EXPECT_EQ(Prev(other, 0),
            "d=d\x01"
            "2");
  EXPECT_EQ(Next(h_, 0),
            "d=d\x01"
            "2");
  LexCloseSession(other);
}

// Runs in a child process (started by the test below): adds the headword named in the
// environment to the folder's user dictionary, then exits.
TEST_F(Walks, ACursorPutBackGoesOnWhereItWas) {
  for (const char* word : {"Apfel", "Baum", "Haus", "Zug"}) ASSERT_EQ(PutHeadword(0, word), 0);
  char saved[LEX_MAX_HEADWORD] = "";
  EXPECT_EQ(LexGetCursor(h_, 0, saved), LEX_NOT_FOUND);  // no cursor yet
  ASSERT_EQ(Seek(h_, 0, "Apfel", LEX_MODE_EXACT),
            "Apfel=Apfel\x01"
            "1");
  ASSERT_EQ(Next(h_, 0),
            "Baum=Baum\x01"
            "1");
  // Takes a copy of the headword into the caller's buffer, so the later seek to Zug cannot change
  // what was saved.
  ASSERT_EQ(LexGetCursor(h_, 0, saved), 0);
  EXPECT_STREQ(saved, "Baum");
  // A look-up in passing moves the cursor ...
  ASSERT_EQ(Seek(h_, 0, "Zug", LEX_MODE_EXACT),
            "Zug=Zug\x01"
            "1");
  // ... and putting it back makes the walk go on, even after the headword went.
  ASSERT_EQ(DictDeleteLemmaIndexes(h_, 0, "Baum"), 0);
  // Baum no longer exists at this point. The cursor is a place in the order and not a row, so the
  // walk goes on to Haus, and from Haus back to Apfel.
  ASSERT_EQ(LexSetCursor(h_, 0, saved), 0);
  EXPECT_EQ(Next(h_, 0),
            "Haus=Haus\x01"
            "1");
  EXPECT_EQ(Prev(h_, 0),
            "Apfel=Apfel\x01"
            "1");
  // Without a cursor a walk has nowhere to go.
  ASSERT_EQ(LexSetCursor(h_, 0, nullptr), 0);
  EXPECT_EQ(Next(h_, 0), "rc=80");
  EXPECT_EQ(LexGetCursor(h_, 0, saved), LEX_NOT_FOUND);
  // A word of LEX_MAX_HEADWORD letters leaves no room for the terminating null in a buffer of that
  // size.
  EXPECT_EQ(LexSetCursor(h_, 0, std::string(LEX_MAX_HEADWORD, 'a').c_str()), LEX_E_ARGUMENT);
  // An unknown dictionary number has its own code, distinct from that of a dictionary without a
  // cursor.
  EXPECT_EQ(LexGetCursor(h_, 7, saved), LEX_E_DICT);
}

// The DISABLED_ prefix keeps this out of ordinary runs; the test below starts it by name in a new
// process and passes folder and word through the environment.
TEST(WalkChild, DISABLED_AddHeadword) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  const char* word = std::getenv("LEXSTORE_CHILD_WORD");
  // Someone running all disabled tests by hand sets neither variable, and gets a skip instead of a
  // failure.
  if (folder == nullptr || word == nullptr) GTEST_SKIP();
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  const std::string index = std::string(word) +
                            "\x01"
                            "7";
  ASSERT_EQ(DictUpdateLemmaIndexes(h, 0, word, index.c_str()), 0);
  LexCloseSession(h);
}

TEST_F(Walks, AWalkSeesWhatAnotherProcessCommittedBetweenItsSteps) {
  for (const char* w : {"a", "c", "e"}) ASSERT_EQ(PutHeadword(0, w), 0);
  ASSERT_EQ(Seek(h_, 0, "a", LEX_MODE_EXACT),
            "a=a\x01"
            "1");
  ASSERT_EQ(Next(h_, 0),
            "c=c\x01"
            "1");
  // The child replaces itself with a new run of the test program at once, because an SQLite
  // connection must not be carried across a fork. The write thus comes from a process with its own
  // connection.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("LEXSTORE_CHILD_FOLDER", folder_.string().c_str(), 1);
    setenv("LEXSTORE_CHILD_WORD", "d", 1);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    execl(self.c_str(), self.c_str(), "--gtest_also_run_disabled_tests",
          "--gtest_filter=WalkChild.DISABLED_AddHeadword", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit leaves out the exit handlers and buffered output copied
    // from the parent, and the status 127 fails the check below.
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Waiting first makes sure the child's change is complete before the next step. A skipped child
  // test would exit with 0 too, so the step to d is the real proof of the write.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Next(h_, 0),
            "d=d\x01"
            "7");
  EXPECT_EQ(Next(h_, 0),
            "e=e\x01"
            "1");
}

// A walk over a dictionary many times larger than the engine's page cache reuses the
// cache's pages: the memory it takes stays the same whatever the dictionary's size.
TEST_F(Walks, AWalkOverALargeDictionaryKeepsItsMemoryBounded) {
  constexpr int kHeadwords = 40000;
  // Makes the file big enough: the 40000 index texts alone come to 6,388,890 bytes, just above the
  // 6,291,456 of 6u << 20.
  const std::string filler(150, 'x');
  // One transaction for all the updates spares a commit for each of them.
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  for (int i = 0; i < kHeadwords; ++i) {
    const std::string word = "wort" + std::to_string(i);
    const std::string index = word + "\x01" + filler;
    ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, word.c_str(), index.c_str()), 0);
  }
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  // Closing the writing session releases its memory, so the baseline below is taken with a newly
  // attached, read-only session.
  LexCloseSession(h_);
  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, Path("user.lxd").c_str(), LEX_OPEN_READ), 0);
  ASSERT_GT(std::filesystem::file_size(Path("user.lxd")), 6u << 20) << "larger than the cache";

  const sqlite3_int64 before = sqlite3_memory_used();
  char hw[LEX_MAX_HEADWORD];
  // The empty word with at-or-after puts the cursor on the first headword, which is why the count
  // starts at 1.
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "", LEX_MODE_AT_OR_AFTER, nullptr, hw), 0);
  int count = 1;
  while (DictGetNextLemmaIndexes(h_, 0, nullptr, hw) == 0) ++count;
  // The loop ends on any non-zero code, so the count is what tells a walk that reached the end
  // from one that broke off early.
  EXPECT_EQ(count, kHeadwords);
  EXPECT_LT(sqlite3_memory_used() - before, sqlite3_int64{4} << 20);
}

// Random steps of two sessions on one file against a model of what each should see.
TEST_F(Walks, InterleavedStepsAndChangesGiveWhatAFreshSeekGives) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  // Few letters, so that case and accents tie often in the collation.
  const std::string letters[] = {"a", "A", "\xE4", "b", "B", "ss", "\xDF", "c"};
  // A fixed seed gives the same steps in each run, so the step number in a failure's trace can be
  // reached again.
  std::mt19937 rng(12345);
  auto randomWord = [&] {
    std::string w;
    const int n = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < n; ++i) w += letters[rng() % std::size(letters)];
    return w;
  };
  Model committed;
  for (int i = 0; i < 60; ++i) {
    const std::string w = randomWord();
    const std::string index = w + "\x01" + std::to_string(i);
    ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, w.c_str(), index.c_str()), 0);
    committed[w] = index;
  }
  // Differs from committed only while this session's transaction is open; the other session is
  // checked against committed throughout.
  Model mine = committed;  // what this session sees (its transaction's changes included)
  bool inTransaction = false;
  std::optional<std::string> myCursor;
  std::optional<std::string> otherCursor;

  for (int step = 0; step < 4000; ++step) {
    SCOPED_TRACE(step);
    // Which branch runs also depends on the transaction: 64 to 71 changes the other session
    // outside one but seeks inside one, 84 to 89 begins one or ends it, and 96 to 99 aborts it or
    // does nothing.
    const int op = static_cast<int>(rng() % 100);
    const std::string w = randomWord();
    const std::string index = w + "\x01" + std::to_string(step);
    if (op < 25) {
      ASSERT_EQ(Next(h_, 0), Expected(mine, myCursor, true));
    } else if (op < 35) {
      ASSERT_EQ(Prev(h_, 0), Expected(mine, myCursor, false));
    } else if (op < 45) {
      ASSERT_EQ(Next(other, 0), Expected(committed, otherCursor, true));
    } else if (op < 50) {
      ASSERT_EQ(Prev(other, 0), Expected(committed, otherCursor, false));
    } else if (op < 58) {  // this session changes
      ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, w.c_str(), index.c_str()), 0);
      mine[w] = index;
      if (!inTransaction) committed = mine;
    } else if (op < 64) {
      const int rc = DictDeleteLemmaIndexes(h_, 0, w.c_str());
      ASSERT_EQ(rc, mine.erase(w) != 0 ? 0 : 80);
      if (!inTransaction) committed = mine;
    } else if (op < 72 && !inTransaction) {  // the other session changes and commits
      // Runs only without an open transaction, as SQLite allows one writer at a time. Both models
      // are equal then, so one copy afterwards brings mine up to date.
      if (rng() % 2 == 0) {
        ASSERT_EQ(DictUpdateLemmaIndexes(other, 0, w.c_str(), index.c_str()), 0);
        committed[w] = index;
      } else {
        ASSERT_EQ(DictDeleteLemmaIndexes(other, 0, w.c_str()), committed.erase(w) != 0 ? 0 : 80);
      }
      mine = committed;
    } else if (op < 80) {  // this session positions its cursor
      // Relies on the three modes having consecutive values from LEX_MODE_EXACT on.
      const int mode = LEX_MODE_EXACT + static_cast<int>(rng() % 3);
      // For at-or-before, upper_bound finds the first word after w and the step back below gives
      // the last one not after it. With a and c stored, b leads to c and back to a, and c leads to
      // the end and back to c.
      auto it = mode == LEX_MODE_EXACT         ? mine.find(w)
                : mode == LEX_MODE_AT_OR_AFTER ? mine.lower_bound(w)
                                               : mine.upper_bound(w);
      std::string expected = "rc=80";
      if (mode == LEX_MODE_AT_OR_BEFORE) {
        if (it != mine.begin()) {
          --it;
          expected = it->first + "=" + it->second;
        }
      } else if (it != mine.end()) {
        expected = it->first + "=" + it->second;
      }
      ASSERT_EQ(Seek(h_, 0, w, mode), expected) << mode << " " << w;
      // A seek that finds nothing must leave the cursor alone, so the model keeps its old one too.
      if (expected != "rc=80") myCursor = it->first;
    } else if (op < 84) {
      const auto found = committed.lower_bound(w);
      ASSERT_EQ(Seek(other, 0, w, LEX_MODE_AT_OR_AFTER),
                found == committed.end() ? "rc=80" : found->first + "=" + found->second);
      if (found != committed.end()) otherCursor = found->first;
    } else if (op < 90 && !inTransaction) {
      ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
      inTransaction = true;
    } else if (op < 96 && inTransaction) {
      ASSERT_EQ(DictEndTransaction(h_, 0), 0);
      committed = mine;
      inTransaction = false;
    } else if (inTransaction) {
      ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
      // Only the content falls back. The cursor stays, even on a headword that the abort removed.
      mine = committed;
      inTransaction = false;
    }
  }
  // The last step can leave a transaction open.
  if (inTransaction) {
    ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  }
  LexCloseSession(other);
}

}  // namespace
}  // namespace lexstore_test
