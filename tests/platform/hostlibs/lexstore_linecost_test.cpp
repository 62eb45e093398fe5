// What one edit costs the system beyond its data: an edit of one entry moves the locks'
// stamp without a write call, and the reads before a change share the change's read lock.
// Each case also checks that what the saving skips is still seen by others.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lexstore_fixture.h"
#include "synccounter.h"

namespace lexstore_test {
namespace {

// Write calls this process made so far (the kernel's own count), or none where the kernel
// does not tell or the count is not the engine's alone: the address sanitizer probes memory
// by writing it to a pipe.
std::optional<long long> WriteCalls() {
#if defined(__SANITIZE_ADDRESS__)
  return std::nullopt;
#else
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value)
    if (name == "syscw:") return value;
  return std::nullopt;
#endif
}

// The page size a write-ahead log's header names (big-endian, bytes 8 to 11).
std::uint64_t LogPageSize(const std::string& log) {
  std::ifstream in(log, std::ios::binary);
  unsigned char header[12] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  return (std::uint64_t{header[8]} << 24) | (std::uint64_t{header[9]} << 16) |
         (std::uint64_t{header[10]} << 8) | header[11];
}

int ReadForEditing(long h, const char* word) {
  char index[LEX_MAX_INDEX];
  return DictGetLemmaIndexes(h, 0, word, LEX_MODE_EXACT, index, nullptr);
}

using LineCost = LexstoreTest;

// An edit that only reads its entry (nothing for the log to write) takes the entry's lock
// and lets it go; the stamp that tells plain readers about it moves twice without a write
// call, and a reader in another session still sees the entry being edited, then free.
TEST_F(LineCost, AnEditMovesTheLockStampWithoutAWriteCall) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  long reader = 0;
  ASSERT_EQ(LexCreateSession(&reader), 0);
  ASSERT_EQ(LexAttachDictionary(reader, 0, Path("user.lxd").c_str(), LEX_OPEN_READ), 0);
  char index[LEX_MAX_INDEX];
  // The reader finds the entry free and goes by the stamp from then on.
  ASSERT_EQ(DictGetLemmaIndexes(reader, 0, "Hund", LEX_MODE_EXACT, index, nullptr), 0);
  const std::optional<long long> before = WriteCalls();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    ASSERT_EQ(ReadForEditing(h_, "Hund"), 0);
    EXPECT_EQ(DictGetLemmaIndexes(reader, 0, "Hund", LEX_MODE_EXACT, index, nullptr), LEX_LOCKED);
    ASSERT_EQ(DictEndTransaction(h_, 0), 0);
    EXPECT_EQ(DictGetLemmaIndexes(reader, 0, "Hund", LEX_MODE_EXACT, index, nullptr), 0);
  }
  if (before) {
    EXPECT_EQ(*WriteCalls(), *before);
  }
  LexCloseSession(reader);
}

// One line of an import: its reads in one snapshot (LexBeginReads), then its change. The
// change goes on in the reads' transaction, so the log's read lock is taken once; where
// another session committed in between, the change starts afresh from that commit and
// keeps it.
TEST_F(LineCost, AChangeAfterHeldReadsTakesTheLogsReadLockOnce) {
  const SyncCountingVfs counting;
  ASSERT_TRUE(counting.Registered());
  const std::string path = Path("lines.lxd");
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  const auto line = [&](const std::string& word, bool otherCommitsBetween) {
    ASSERT_EQ(LexBeginReads(h_), 0);
    ASSERT_EQ(DictBeginTransaction(h_, 1), 0);
    char index[LEX_MAX_INDEX];
    ASSERT_EQ(DictGetLemmaIndexes(h_, 1, word.c_str(), LEX_MODE_EXACT, index, nullptr),
              LEX_NOT_FOUND);
    if (otherCommitsBetween) {
      const std::string between = "neben" + word;
      ASSERT_EQ(DictUpdateLemmaIndexes(other, 1, between.c_str(),
                                       (between + "\x01"
                                                  "2")
                                           .c_str()),
                0);
    }
    ASSERT_EQ(DictUpdateLemmaIndexes(h_, 1, word.c_str(),
                                     (word + "\x01"
                                             "1")
                                         .c_str()),
              0);
    ASSERT_EQ(DictEndTransaction(h_, 1), 0);
    ASSERT_EQ(LexEndReads(h_), 0);
  };
  line("Anfang", false);  // the first reads and writes open the log and its index
  const int before = counting.SharedIndexLocks();
  line("Hund", false);
  EXPECT_EQ(counting.SharedIndexLocks(), before + 1);
  line("Katze", true);
  int count = 0;
  ASSERT_EQ(DictGetEntryCount(other, 1, "3", &count), 0);
  EXPECT_EQ(count, 4) << "both sessions' headwords kept";
  char index[LEX_MAX_INDEX];
  for (const char* word : {"Hund", "Katze", "nebenKatze"})
    EXPECT_EQ(DictGetLemmaIndexes(other, 1, word, LEX_MODE_EXACT, index, nullptr), 0) << word;
  LexCloseSession(other);
}

// A headword written inside a transaction costs its row and, when new, its spelling and the
// read of the index around where its row goes (its order): one statement each, no savepoint
// around them, and a headword the transaction read as stored writes its row alone. A
// stretch of the index read once in a snapshot is not read again in it. The spelling table
// keeps one row for each headword either way.
TEST_F(LineCost, AHeadwordWrittenInATransactionRunsItsStatementsAlone) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  ASSERT_EQ(PutHeadword(0, "Katze"), 0);
  const struct {
    const char* headword;
    bool readFirst;
    unsigned long long statements;  // the write's
  } cases[] = {
      {"Maus", false, 3},   // new: its spelling, the index around it, and its row
      {"Vogel", true, 2},   // read as missing, still new: the look-up read the index around it
      {"Hund", true, 1},    // read as stored: its row alone
      {"Katze", false, 2},  // stored, but not known to the transaction
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headword);
    // As an import's line: its reads in one snapshot, then its change.
    ASSERT_EQ(LexBeginReads(h_), 0);
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    if (c.readFirst) ReadForEditing(h_, c.headword);
    const unsigned long long before = lexstore::StatementsStartedForTesting(h_, 0);
    const std::string index = std::string(c.headword) +
                              "\x01"
                              "2";
    ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, c.headword, index.c_str()), 0);
    EXPECT_EQ(lexstore::StatementsStartedForTesting(h_, 0) - before, c.statements);
    ASSERT_EQ(DictEndTransaction(h_, 0), 0);
    ASSERT_EQ(LexEndReads(h_), 0);
  }
  // Two new headwords in one snapshot: the second goes where the first read the index.
  ASSERT_EQ(LexBeginReads(h_), 0);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  for (const auto& [word, statements] :
       {std::pair<const char*, unsigned long long>{"Igel", 3}, {"Eule", 2}}) {
    const unsigned long long before = lexstore::StatementsStartedForTesting(h_, 0);
    const std::string index = std::string(word) +
                              "\x01"
                              "2";
    ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, word, index.c_str()), 0);
    EXPECT_EQ(lexstore::StatementsStartedForTesting(h_, 0) - before, statements) << word;
  }
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  ASSERT_EQ(LexEndReads(h_), 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path("user.lxd").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT CAST(headword AS TEXT), count(*) FROM spelling"
                               " GROUP BY headword ORDER BY 1",
                               -1, &st, nullptr),
            SQLITE_OK);
  std::vector<std::pair<std::string, int>> rows;
  while (sqlite3_step(st) == SQLITE_ROW)
    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                      sqlite3_column_int(st, 1));
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(rows,
            (std::vector<std::pair<std::string, int>>{
                {"Eule", 1}, {"Hund", 1}, {"Igel", 1}, {"Katze", 1}, {"Maus", 1}, {"Vogel", 1}}));
}

// A commit writes each page to the log with one write call, its frame header joined to
// it; the log holds the frames as SQLite wrote them (the dictionary reads back whole).
TEST_F(LineCost, ACommitWritesEachLogFrameWithOneCall) {
  ASSERT_EQ(PutHeadword(0, "Anfang"), 0);  // the log exists from here on
  const std::string log = Path("user.lxd-wal");
  const std::uint64_t frameSize = LogPageSize(log) + 24;
  ASSERT_GT(frameSize, 24u);
  const std::uintmax_t sizeBefore = std::filesystem::file_size(log);
  const std::optional<long long> before = WriteCalls();
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(PutHeadword(0, "Wort" + std::to_string(i)), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  const std::optional<long long> after = WriteCalls();
  const std::uintmax_t grown = std::filesystem::file_size(log) - sizeBefore;
  ASSERT_EQ(grown % frameSize, 0u);
  const auto frames = static_cast<long long>(grown / frameSize);
  ASSERT_GT(frames, 1);
  if (before && after) {
    EXPECT_EQ(*after - *before, frames);
  }
  LexCloseSession(h_);
  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  int count = 0;
  ASSERT_EQ(DictGetEntryCount(h_, 0, "3", &count), 0);
  EXPECT_EQ(count, 201);
}

}  // namespace
}  // namespace lexstore_test
