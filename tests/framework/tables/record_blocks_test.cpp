// The blocks of records a read-only table keeps: every record comes back whole and right
// whatever the order of access, each block is read from the stream once while the limit
// allows, and a failed read keeps nothing.

#include "framework/tables/record_blocks.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

namespace {

// A stream over a string that counts its reads and can be told to fail from a position on.
class CountingStream : public TStringStream {
 public:
  explicit CountingStream(const std::string& data) : TStringStream(data) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    ++reads;
    if (Position() + Count > failFrom) throw EReadError("Stream read error");
    return TStringStream::Read(Buffer, Count);
  }
  int reads = 0;
  int64_t failFrom = INT64_MAX;
};

constexpr int kHeader = 7;  // bytes before the first record

// Records of `size` bytes whose bytes tell the record and the byte apart.
std::string Records(int count, int size) {
  std::string bytes(kHeader, '#');
  for (int r = 0; r < count; ++r) {
    for (int b = 0; b < size; ++b) bytes.push_back(static_cast<char>(r * 31 + b));
  }
  return bytes;
}

bool RecordIsRight(const uint8_t* record, int index, int size) {
  for (int b = 0; b < size; ++b) {
    if (record[b] != static_cast<uint8_t>(index * 31 + b)) return false;
  }
  return true;
}

}  // namespace

TEST(RecordBlocks, EveryRecordWholeInAnyOrder) {
  // A small record, one that does not divide the block, and one larger than a block.
  for (const int size : {4, 33, 5000}) {
    const int count = 2000;
    CountingStream stream(Records(count, size));
    TRecordBlocks blocks;
    blocks.Reset(&stream, kHeader, count, size);
    // Forward, backward, and jumping about as a bisection does.
    for (int i = 0; i < count; ++i) ASSERT_TRUE(RecordIsRight(blocks.Record(i), i, size)) << i;
    for (int i = count - 1; i >= 0; --i) ASSERT_TRUE(RecordIsRight(blocks.Record(i), i, size));
    for (int i = 0, at = 0; i < count; ++i, at = (at + 977) % count) {
      ASSERT_TRUE(RecordIsRight(blocks.Record(at), at, size)) << at;
    }
    EXPECT_EQ(blocks.KeptBytes(), int64_t{count} * size);
  }
}

TEST(RecordBlocks, EachBlockIsReadOnceAndAForwardWalkReadsRuns) {
  const int count = 10000;
  const int size = 33;
  CountingStream stream(Records(count, size));
  TRecordBlocks blocks;
  blocks.Reset(&stream, kHeader, count, size);
  const int perBlock = blocks.RecordsPerBlock();
  const int blockCount = (count + perBlock - 1) / perBlock;

  for (int i = 0; i < count; ++i) blocks.Record(i);
  const int walkReads = stream.reads;
  // The first block alone, then runs of blocks.
  EXPECT_LE(walkReads,
            1 + (blockCount - 1 + TRecordBlocks::kRunBlocks - 1) / TRecordBlocks::kRunBlocks);
  for (int i = count - 1; i >= 0; i -= 7) ASSERT_TRUE(RecordIsRight(blocks.Record(i), i, size));
  EXPECT_EQ(stream.reads, walkReads);  // nothing read again
}

TEST(RecordBlocks, PastTheLimitBlocksAreReadAgainButStayRight) {
  const int count = 3000;
  const int size = 40;
  CountingStream stream(Records(count, size));
  TRecordBlocks blocks;
  const int64_t limit = 3 * TRecordBlocks::kBlockBytes;
  blocks.Reset(&stream, kHeader, count, size, limit);
  const int perBlock = blocks.RecordsPerBlock();

  // Random probes: the first three blocks touched are kept, the others go through the spare.
  const int probes[] = {1500, 700, 2900, 10, 1500, 2200, 700, 2999, 0, 2200};
  for (const int p : probes) ASSERT_TRUE(RecordIsRight(blocks.Record(p), p, size)) << p;
  EXPECT_LE(blocks.KeptBytes(), limit);
  const int before = stream.reads;
  for (const int p : {1500, 700, 2900}) blocks.Record(p);  // kept
  EXPECT_EQ(stream.reads, before);
  // A forward walk past the limit still reads runs into the spare.
  for (int i = 0; i < count; ++i) ASSERT_TRUE(RecordIsRight(blocks.Record(i), i, size)) << i;
  EXPECT_LT(stream.reads - before, count / perBlock);
}

// A record in a kept block stays where it is, right, however many misses go through the
// spare after it; a record in the spare is told apart, as the next miss reads over it.
TEST(RecordBlocks, KeptRecordsStayInPlace) {
  const int count = 3000;
  const int size = 40;
  CountingStream stream(Records(count, size));
  TRecordBlocks blocks;
  blocks.Reset(&stream, kHeader, count, size);
  const int64_t twoBlocks = int64_t{2} * blocks.RecordsPerBlock() * size;
  blocks.Reset(&stream, kHeader, count, size, twoBlocks);
  bool kept = false;
  const uint8_t* first = blocks.Record(1500, kept);
  EXPECT_TRUE(kept);
  const uint8_t* second = blocks.Record(10, kept);
  EXPECT_TRUE(kept);
  const uint8_t* spare = blocks.Record(2900, kept);
  EXPECT_FALSE(kept);
  EXPECT_TRUE(RecordIsRight(spare, 2900, size));
  for (int i = 0; i < count; i += 3) blocks.Record(i);
  EXPECT_TRUE(RecordIsRight(first, 1500, size));
  EXPECT_TRUE(RecordIsRight(second, 10, size));
  EXPECT_EQ(blocks.Record(1500, kept), first);
  EXPECT_TRUE(kept);
  blocks.Record(2900, kept);
  EXPECT_FALSE(kept);
}

TEST(RecordBlocks, AFailedReadKeepsNothing) {
  const int count = 1000;
  const int size = 16;
  CountingStream stream(Records(count, size));
  TRecordBlocks blocks;
  blocks.Reset(&stream, kHeader, count, size);
  stream.failFrom = kHeader + 500 * size;
  EXPECT_THROW(blocks.Record(900), EReadError);
  EXPECT_THROW(blocks.Record(900), EReadError);  // not served from the failed read
  EXPECT_TRUE(RecordIsRight(blocks.Record(3), 3, size));
  stream.failFrom = INT64_MAX;
  EXPECT_TRUE(RecordIsRight(blocks.Record(900), 900, size));
}

TEST(RecordBlocks, AFailedReadIntoTheSpareKeepsNothing) {
  const int count = 1000;
  const int size = 16;
  CountingStream stream(Records(count, size));
  TRecordBlocks blocks;
  blocks.Reset(&stream, kHeader, count, size, 0);  // nothing kept: every block via the spare
  EXPECT_TRUE(RecordIsRight(blocks.Record(900), 900, size));
  stream.failFrom = kHeader + 500 * size;
  EXPECT_THROW(blocks.Record(700), EReadError);
  stream.failFrom = INT64_MAX;
  EXPECT_TRUE(RecordIsRight(blocks.Record(700), 700, size));
  EXPECT_TRUE(RecordIsRight(blocks.Record(900), 900, size));
  EXPECT_EQ(blocks.KeptBytes(), 0);
}

// A scan of a large table takes a few reads, each run of the walk longer than the one before,
// and the records behind one in its run lie right behind it, whole and right.
TEST(RecordBlocks, ALongWalkReadsGrowingRunsThatItStepsThrough) {
  const int count = 100000;
  const int size = 33;
  CountingStream stream(Records(count, size));
  TRecordBlocks blocks;
  blocks.Reset(&stream, kHeader, count, size);
  int steps = 0;
  for (int i = 0; i < count; ++steps) {
    const uint8_t* record = blocks.Record(i);
    const int following = blocks.FollowingKept(i);
    ASSERT_GE(following, 0);
    ASSERT_LT(i + following, count);
    for (int k = 0; k <= following; ++k, record += size)
      ASSERT_TRUE(RecordIsRight(record, i + k, size)) << i + k;
    i += following + 1;
  }
  // The first block, then runs of 16, 64, 256, 1024 blocks of 64 records and the rest.
  EXPECT_LE(stream.reads, 6);
  EXPECT_EQ(steps, stream.reads);
  // Past the limit the walk goes on through the spare in runs it holds.
  TRecordBlocks limited;
  CountingStream again(Records(count, size));
  limited.Reset(&again, kHeader, count, size, 8 * TRecordBlocks::kBlockBytes);
  for (int i = 0; i < count; i += 5) ASSERT_TRUE(RecordIsRight(limited.Record(i), i, size)) << i;
  EXPECT_LE(limited.KeptBytes(), 8 * TRecordBlocks::kBlockBytes);
}
