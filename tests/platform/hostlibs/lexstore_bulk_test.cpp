// Bulk loads and whole creation: commits of a bulk load sync no log, leaving it syncs once
// with a full checkpoint; a dictionary is created with its language pair and appears under
// its name only when complete.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST_F(Bulk, CreationWritesThePairAndNeverReplacesAFile) {
  const std::string path = Path("neu.df");
  // A leftover of a creation that was killed is cleared first.
  std::ofstream(path + ".creating") << "half made";
  ASSERT_EQ(LexCreateDictionary(h_, path.c_str(), GetWhichDB(), 5), 0);
  EXPECT_FALSE(std::filesystem::exists(path + ".creating"));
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
}

}  // namespace
}  // namespace lexstore_test
