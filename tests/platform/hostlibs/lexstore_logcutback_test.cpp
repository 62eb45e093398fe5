// A log that a long reader let grow past its limit is cut back by the run that opens or
// closes the file last, on the file's own road, and by no other: never while another
// connection still reads (and without waiting for it), never for a file of two names, never
// by a reader of another user's file. A kill at any step of the cut-back loses nothing committed,
// and the next run cuts the log back all the same.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lexstore_fixture.h"
#include "tests/support/other_user.h"
#include "tests/support/syscall_kill.h"

namespace lexstore_test {
namespace {

namespace fs = std::filesystem;

constexpr long long kLogLimit = 64LL << 20;  // the engine's journal_size_limit

long long LogSize(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path + "-wal", ec);
  return ec ? 0 : static_cast<long long>(size);
}

bool Sql(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

class LogCutBack : public LexstoreTest {
 protected:
  // Makes `name` with the headword "Früh", then, while a reader holds the state after it,
  // about 76 MiB of commits, the last of them the headword "Spät" through the engine: the
  // log stays past its limit once every connection ended.
  void Grow(const std::string& name) {
    const std::string path = Path(name);
    AddDictionary(1, name);
    ASSERT_EQ(PutHeadword(1, "Früh"), 0);
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_TRUE(Sql(reader_, "BEGIN; SELECT count(*) FROM lexmeta"));
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    for (int i = 0; i < 17; ++i)
      ASSERT_TRUE(Sql(writer, "INSERT OR REPLACE INTO lexmeta VALUES('pad', randomblob(4500000))"));
    ASSERT_TRUE(Sql(writer, "DELETE FROM lexmeta WHERE name = 'pad'"));
    sqlite3_close(writer);
    ASSERT_EQ(PutHeadword(1, "Spät"), 0);
    ASSERT_EQ(DictCloseDBEx(h_, 1), 0);
    EndReader();
    ASSERT_GT(LogSize(path), kLogLimit) << "the fixture grows the log";
  }
  void EndReader() {
    if (reader_ == nullptr) return;
    Sql(reader_, "COMMIT");
    sqlite3_close(reader_);
    reader_ = nullptr;
  }
  void TearDown() override {
    EndReader();
    LexstoreTest::TearDown();
  }
  // Puts a copy of the grown file and its log at path, as they were left.
  void CopyGrown(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-locks"}) fs::remove(path + suffix, ec);
    fs::copy_file(Path("grown.lxd"), path);
    fs::copy_file(Path("grown.lxd") + "-wal", path + "-wal");
  }
  // Opens path with the engine (mode), checks both headwords and closes it again.
  void ReadBoth(const std::string& path, int mode) {
    long h = 0;
    ASSERT_EQ(LexCreateSession(&h), 0);
    ASSERT_EQ(LexAttachDictionary(h, 0, path.c_str(), mode), 0);
    for (const char* word : {"Früh", "Spät"}) {
      char index[LEX_MAX_INDEX] = {};
      char headword[LEX_MAX_HEADWORD] = {};
      EXPECT_EQ(DictGetLemmaIndexes(h, 0, word, LEX_MODE_EXACT, index, headword), 0) << word;
    }
    LexCloseSession(h);
  }
  // SQLite's own check of the whole file, through a connection that may replay the log.
  static std::string Integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      // A stand-in for the engine's collation: the words here are in byte order too.
      sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr,
                               [](void*, int n1, const void* a, int n2, const void* b) {
                                 const int c =
                                     std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
                                 return c != 0 ? c : n1 - n2;
                               });
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      else
        answer = sqlite3_errmsg(db);
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return answer;
  }

  sqlite3* reader_ = nullptr;
};

TEST_F(LogCutBack, TheLastRunOnTheFilesOwnRoadCutsTheLogBackAndNoOtherDoes) {
  const struct {
    const char* name;
    int mode;
    bool readerStays;  // another connection still reads
    bool twoNames;     // the file has a second name (a hard link)
    bool othersFile;   // another user's, read on a reader's road (as root only)
    bool cutBack;
  } cases[] = {
      {"a reader's run", LEX_OPEN_READ, false, false, false, true},
      {"a writer's run", LEX_OPEN_WRITE, false, false, false, true},
      {"a reader beside another reader", LEX_OPEN_READ, true, false, false, false},
      {"a writer beside another reader", LEX_OPEN_WRITE, true, false, false, false},
      {"a file of two names", LEX_OPEN_READ, false, true, false, false},
      {"another user's file and log", LEX_OPEN_READ, false, false, true, false},
  };
  Grow("grown.lxd");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("case" + std::to_string(&c - cases) + ".lxd");
    CopyGrown(path);
    if (c.readerStays) {
      ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
      ASSERT_TRUE(Sql(reader_, "BEGIN; SELECT count(*) FROM lexmeta"));
    }
    if (c.twoNames) fs::create_hard_link(path, path + ".second");
    if (c.othersFile) {
      if (::geteuid() != 0) continue;  // only root gives a file away
      for (const char* suffix : {"", "-wal"})
        ASSERT_EQ(
            ::chown((path + suffix).c_str(), testsupport::kOtherUser, testsupport::kOtherGroup), 0);
    }
    // Without waiting for the reader: it may hold its state for as long as it likes.
    ReadBoth(path, c.mode);
    if (c.cutBack)
      EXPECT_LE(LogSize(path), kLogLimit);
    else
      EXPECT_GT(LogSize(path), kLogLimit);
    if (c.readerStays) {
      // Once it ended, the next run cuts the log back.
      EndReader();
      ReadBoth(path, LEX_OPEN_READ);
      EXPECT_LE(LogSize(path), kLogLimit);
    }
    EXPECT_EQ(Integrity(path), "ok");
  }
}

TEST_F(LogCutBack, AKillAtAnyStepOfTheCutBackLosesNothingCommitted) {
  if (!testsupport::CanTraceChildren()) GTEST_SKIP() << "this system lets no test trace a child";
  Grow("grown.lxd");
  const std::string work = Path("work.lxd");
  long killedAt = -1;
  bool tail = false;  // trying every step before the end
  int points = 0;
  for (long n = 0;;) {
    CopyGrown(work);
    long h = 0;
    const testsupport::KilledRun run = testsupport::KillInWindow(
        [&] {
          if (LexCreateSession(&h) != 0) std::_Exit(3);
        },
        [&] {
          // A reader's run: it opens the file, finds the log past its limit and cuts it back.
          if (LexAttachDictionary(h, 0, work.c_str(), LEX_OPEN_READ) != 0) std::_Exit(4);
          LexCloseSession(h);
        },
        n);
    ASSERT_TRUE(run.traced) << run.why;
    if (!run.killed) {
      ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
      EXPECT_LE(LogSize(work), kLogLimit) << "the run left whole cuts the log back";
      // Every step near the end (the file's sync, the log's truncation, the closes) is
      // tried one by one; the copy before them, every so many steps.
      if (!tail && n - killedAt > 1) {
        tail = true;
        n = std::max(killedAt + 1, n - 32);
        continue;
      }
      break;
    }
    ++points;
    SCOPED_TRACE("killed at system call " + std::to_string(n) + " (number " +
                 std::to_string(run.call) + ")");
    ReadBoth(work, LEX_OPEN_READ);
    EXPECT_LE(LogSize(work), kLogLimit) << "the next run cuts the log back";
    EXPECT_EQ(Integrity(work), "ok");
    if (HasFailure()) break;
    killedAt = n;
    n += n < 24 || tail ? 1 : 997;
  }
  EXPECT_GT(points, 24);
  std::printf("kills tried: %d\n", points);
}

}  // namespace
}  // namespace lexstore_test
