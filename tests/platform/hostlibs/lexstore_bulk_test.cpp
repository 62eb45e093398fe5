// Bulk loads and whole creation: commits of a bulk load sync no log, leaving it syncs once
// with a full checkpoint; a dictionary is created with its language pair and appears under
// its name only when complete.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lexstore_fixture.h"
#include "synccounter.h"

namespace lexstore_test {
namespace {

using Bulk = LexstoreTest;

TEST_F(Bulk, CommitsSyncNoLogUntilTheLoadEndsWithASyncedCheckpoint) {
  const SyncCountingVfs counting;
  ASSERT_TRUE(counting.Registered());
  const std::string path = Path("bulk.lxd");
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(LexSetBulkDurability(h_, 1, 1), 0);
  const int before = counting.WalSyncs();
  // Enough commits that their log passes the usual checkpoint size of 1000 pages: a
  // checkpoint would sync it.
  constexpr int kCommits = 1500;
  for (int i = 0; i < kCommits; ++i) {
    ASSERT_EQ(DictBeginTransaction(h_, 1), 0);
    ASSERT_EQ(PutHeadword(1, "Wort" + std::to_string(i)), 0);
    ASSERT_EQ(DictEndTransaction(h_, 1), 0);
  }
  // At most the log's restart after the last checkpoint syncs, not each of the commits.
  EXPECT_LE(counting.WalSyncs(), before + 1) << "no sync per line";
  // Leaving bulk mode inside a transaction is refused: the checkpoint needs it ended.
  ASSERT_EQ(DictBeginTransaction(h_, 1), 0);
  EXPECT_EQ(LexSetBulkDurability(h_, 1, 0), LEX_E_ARGUMENT);
  ASSERT_EQ(DictEndTransaction(h_, 1), 0);
  ASSERT_EQ(LexSetBulkDurability(h_, 1, 0), 0);
  const int afterLoad = counting.WalSyncs();
  EXPECT_GE(afterLoad, before + 1) << "the final checkpoint synced the log";
  // Every commit syncs again afterwards.
  ASSERT_EQ(PutHeadword(1, "danach"), 0);
  EXPECT_GE(counting.WalSyncs(), afterLoad + 1);
  int count = 0;
  ASSERT_EQ(DictGetEntryCount(h_, 1, "3", &count), 0);
  EXPECT_EQ(count, kCommits + 1);
  EXPECT_EQ(LexSetBulkDurability(h_, 9, 1), LEX_E_DICT);
  EXPECT_EQ(DictCloseDBEx(h_, 1), 0);
}

// Another connection that still reads an older state keeps the final checkpoint from
// completing: what the load committed stays in the log, which is synced instead, and the
// load has not failed.
TEST_F(Bulk, ALoadEndingWhileAnotherConnectionReadsSucceeds) {
  const std::string path = Path("shared.lxd");
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(LexSetBulkDurability(h_, 1, 1), 0);
  ASSERT_EQ(PutHeadword(1, "vorher"), 0);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr),
      SQLITE_OK);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(PutHeadword(1, "Wort" + std::to_string(i)), 0);
  EXPECT_EQ(LexSetBulkDurability(h_, 1, 0), LEX_OK);
  ASSERT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(reader);
  int count = 0;
  ASSERT_EQ(DictGetEntryCount(h_, 1, "3", &count), 0);
  EXPECT_EQ(count, 21);
  EXPECT_EQ(DictCloseDBEx(h_, 1), 0);
}

TEST_F(Bulk, CreationWritesThePairAndNeverReplacesAFile) {
  const std::string path = Path("neu.df");
  // A person's files named like what creations once built under stay, however old, and
  // whoever they name: only scratch names of the sweep's rule are ever removed.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = path + ".creating." + std::to_string(gone) + ".9f3a";
  const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  const std::vector<std::string> persons = {
      path + ".creating", path + ".creating-wal",  path + ".creating-locks",      dead,
      dead + "-wal",      path + ".creating.1.77", path + ".creating.999999.beef"};
  for (const std::string& file : persons) {
    std::ofstream(file) << "a person's";
    std::filesystem::last_write_time(file, anHourAgo);
  }
  ASSERT_EQ(LexCreateDictionary(h_, path.c_str(), GetWhichDB(), 5), 0);
  for (const std::string& kept : persons) {
    std::ifstream in(kept);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "a person's") << kept;
    std::filesystem::remove(kept);
  }
  int number = 0;
  ASSERT_EQ(DictOpenDBEx(h_, path.c_str(), GetWhichDB(), LEX_OPEN_READ, &number), 0);
  std::array<int, LEX_SYSTEM_INTS> record{};
  ASSERT_EQ(DictGetSystemStructEx(h_, number, record.data()), 0);
  EXPECT_EQ((std::array<int, 7>{record[0], record[1], record[2], record[3], record[4], record[5],
                                record[6]}),
            (std::array<int, 7>{0, 0x30000, 100, 100, 0, 5, 1}));
  EXPECT_EQ(DictCloseDBEx(h_, number), 0);

  EXPECT_EQ(LexCreateDictionary(h_, path.c_str(), GetWhichDB(), 0), LEX_E_EXISTS);
  EXPECT_EQ(LexCreateDictionary(h_, "", GetWhichDB(), 0), LEX_E_ARGUMENT);
  EXPECT_EQ(LexCreateDictionary(h_, Path("no/such/folder/x.de").c_str(), GetWhichDB(), 0) == 0,
            false);
  EXPECT_EQ(LexCreateDictionary(h_ + 1000, path.c_str(), GetWhichDB(), 0), LEX_E_HANDLE);

  // A link that points nowhere is a name taken too: it stays as it was.
  const std::string dangling = Path("dangling.df");
  std::filesystem::create_symlink(Path("nowhere.df"), dangling);
  EXPECT_EQ(LexCreateDictionary(h_, dangling.c_str(), GetWhichDB(), 0), LEX_E_EXISTS);
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_FALSE(std::filesystem::exists(Path("nowhere.df")));
}

// Processes creating the same dictionary at once: one of them makes it, whole and with its
// own pair, the others are told it exists, and nothing half made is left beside it.
// Each change of a load runs in a savepoint, whose journal lasts that change: it is kept in
// memory rather than in a temporary file written for every page a change touches, also
// once the load outgrows the page cache and spills into the log.
TEST_F(Bulk, ALoadLargerThanThePageCacheKeepsNoSavepointJournalInAFile) {
  const SyncCountingVfs counting;
  ASSERT_TRUE(counting.Registered());
  const std::string path = Path("large.lxd");
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  const int before = counting.SubjournalFiles();
  constexpr long kEntries = 60000;  // a file of several MB, past the cache of about 2 MB
  ASSERT_EQ(DictBeginTransaction(h_, 1), 0);
  for (long i = 0; i < kEntries; ++i) {
    // In scattered order, as a real list comes: the changes land all over the tables.
    const std::string word = "Wort" + std::to_string(i * 7919 % kEntries);
    ASSERT_EQ(PutHeadword(1, word), 0);
    ASSERT_EQ(DictUpdateSourcePartsChar(h_, 1, (word + "\t1\x01" + word).c_str()), 0);
  }
  ASSERT_EQ(DictEndTransaction(h_, 1), 0);
  EXPECT_EQ(counting.SubjournalFiles(), before);
  EXPECT_GT(std::filesystem::file_size(path) + std::filesystem::file_size(path + "-wal"), 4u << 20);
  int count = 0;
  ASSERT_EQ(DictGetEntryCount(h_, 1, "3", &count), 0);
  EXPECT_EQ(count, kEntries);
  EXPECT_EQ(DictCloseDBEx(h_, 1), 0);
}

TEST_F(Bulk, ProcessesCreatingOneNameAtOnceLeaveOneWholeDictionary) {
  constexpr int kRounds = 12;
  constexpr int kRacers = 4;
  for (int round = 0; round < kRounds; ++round) {
    const std::string path = Path("race" + std::to_string(round) + ".df");
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> racers;
    for (int racer = 0; racer < kRacers; ++racer) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(gate[1]);
        long handle = 0;
        if (LexCreateSession(&handle) != 0) ::_exit(200);
        char byte = 0;
        (void)!::read(gate[0], &byte, 1);  // returns when the parent closes the gate
        ::_exit(LexCreateDictionary(handle, path.c_str(), GetWhichDB(), racer + 1));
      }
      racers.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int winner = 0;
    int made = 0;
    for (int racer = 0; racer < kRacers; ++racer) {
      int status = 0;
      ASSERT_EQ(::waitpid(racers[racer], &status, 0), racers[racer]);
      ASSERT_TRUE(WIFEXITED(status));
      const int rc = WEXITSTATUS(status);
      if (rc == 0) {
        ++made;
        winner = racer + 1;
      } else {
        EXPECT_EQ(rc, LEX_E_EXISTS) << "round " << round << ", racer " << racer;
      }
    }
    ASSERT_EQ(made, 1) << "round " << round;
    int number = 0;
    ASSERT_EQ(DictOpenDBEx(h_, path.c_str(), GetWhichDB(), LEX_OPEN_READ, &number), 0);
    std::array<int, LEX_SYSTEM_INTS> record{};
    ASSERT_EQ(DictGetSystemStructEx(h_, number, record.data()), 0);
    EXPECT_EQ(record[5], winner) << "round " << round << ": the winner's own file";
    EXPECT_EQ(DictCloseDBEx(h_, number), 0);
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_EQ(entry.path().filename().string().find(".creating"), std::string::npos)
        << entry.path();
}

// A dictionary never shows a second name while it is made: processes that open it for
// writing the moment it appears (as parlora does after a creation another process won)
// open it, rather than find a file of two names that is never written. The rounds race for
// the moment; LEXSTORE_SOAK_ROUNDS asks for more of them.
TEST_F(Bulk, ProcessesOpeningANameAsItIsMadeOpenItForWriting) {
  const char* soak = std::getenv("LEXSTORE_SOAK_ROUNDS");
  const int rounds = soak != nullptr ? std::max(1, std::atoi(soak)) : 40;
  constexpr int kOpeners = 3;
  int refused = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::string path = Path("open" + std::to_string(round) + ".df");
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int child = 0; child <= kOpeners; ++child) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(gate[1]);
        long handle = 0;
        if (LexCreateSession(&handle) != 0) ::_exit(200);
        char byte = 0;
        (void)!::read(gate[0], &byte, 1);  // returns when the parent closes the gate
        if (child == 0) ::_exit(LexCreateDictionary(handle, path.c_str(), GetWhichDB(), 0));
        // Waits for the name, then opens it at once.
        while (!std::filesystem::exists(path)) {
        }
        ::_exit(LexAttachDictionary(handle, 0, path.c_str(), LEX_OPEN_WRITE));
      }
      children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (std::size_t child = 0; child < children.size(); ++child) {
      int status = 0;
      ASSERT_EQ(::waitpid(children[child], &status, 0), children[child]);
      ASSERT_TRUE(WIFEXITED(status));
      const int rc = WEXITSTATUS(status);
      if (rc == LEX_E_LINKED) {
        ++refused;
      } else {
        EXPECT_EQ(rc, 0) << "round " << round << ", child " << child;
      }
    }
  }
  EXPECT_EQ(refused, 0) << "openers found the dictionary under two names";
}

}  // namespace
}  // namespace lexstore_test
