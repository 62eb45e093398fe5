#pragma once
// The records of a read-only table as blocks of whole records read from its stream once and
// kept, so that repeated key searches and scans work on bytes in memory while a single look-up
// still reads only the blocks its probes touch.
//
// - A block holds RecordsPerBlock whole records (a power of two, so that finding a record's
//   block takes no division: 2 to 4 KB of them, at least one record), so a record never spans
//   two blocks and Record returns it in one piece.
// - A forward walk (a block missed right behind the last one read) reads a run of blocks at
//   once, each run of the walk four times the one before up to kLongestRun blocks, so a
//   scan of a large table takes a few reads; any other miss reads one block.
// - At most kKeptBytes of blocks are kept per table (unless Reset is given less); past that,
// missing blocks go through one
//   spare buffer that the next miss reuses. The first blocks a search touches, the middles of
//   the bisection, are kept first.
// - A failed read raises the stream's error and keeps nothing of that read.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class TStream;
class THandleStream;

class TRecordBlocks {
 public:
  static constexpr int64_t kBlockBytes = 4096;
  static constexpr int kRunBlocks = 16;
  static constexpr int kRunGrowth = 4;
  static constexpr int kLongestRun = 2048;
  static constexpr int64_t kKeptBytes = 64 * 1024 * 1024;

  // Records of RecordSize bytes from DataOffset of Stream; the stream must outlive the use.
  // KeptLimit: the most bytes of blocks kept.
  void Reset(TStream* Stream, int64_t DataOffset, int32_t RecordCount, int32_t RecordSize,
             int64_t KeptLimit = kKeptBytes);
  void Clear();

  // The bytes of record Index (0 <= Index < RecordCount), valid until the next call.
  const uint8_t* Record(int32_t Index) {
    const int32_t block = Index >> blockShift_;
    const uint8_t* base = blocks_[static_cast<size_t>(block)];
    if (base == nullptr) base = Load(block);
    return base + static_cast<size_t>(Index & (recordsPerBlock_ - 1)) * recordSize_;
  }
  // The same; Kept tells whether the bytes stay where they are until Clear (a kept block)
  // or lie in the spare, which the next miss reads over.
  const uint8_t* Record(int32_t Index, bool& Kept) {
    const int32_t block = Index >> blockShift_;
    const uint8_t* base = blocks_[static_cast<size_t>(block)];
    Kept = base != nullptr;
    if (base == nullptr) {
      base = Load(block);
      Kept = blocks_[static_cast<size_t>(block)] != nullptr;
    }
    return base + static_cast<size_t>(Index & (recordsPerBlock_ - 1)) * recordSize_;
  }
  // How many records follow record Index of a kept block in the same kept bytes (the run
  // of blocks read with it), so that a walk may step on to them without asking again.
  int32_t FollowingKept(int32_t Index) const {
    const int64_t end = int64_t{runEnd_[static_cast<size_t>(Index >> blockShift_)]} << blockShift_;
    return static_cast<int32_t>(std::min<int64_t>(end, recordCount_) - 1 - Index);
  }
  int32_t RecordsPerBlock() const { return recordsPerBlock_; }
  int64_t KeptBytes() const { return keptBytes_; }

 private:
  const uint8_t* Load(int32_t Block);
  // Count bytes at Position of the stream; a file is read at the position in one call,
  // without a seek first.
  void ReadAt(int64_t Position, uint8_t* Target, int64_t Count);
  int32_t RecordsIn(int32_t First, int32_t Blocks) const;

  TStream* stream_ = nullptr;
  THandleStream* handle_ = nullptr;  // stream_ when it is a file
  int64_t dataOffset_ = 0;
  int32_t recordCount_ = 0;
  int32_t recordSize_ = 0;
  int32_t recordsPerBlock_ = 1;  // a power of two, 1 << blockShift_
  int blockShift_ = 0;
  std::vector<const uint8_t*> blocks_;  // per block: its bytes, nullptr until read
  std::vector<int32_t> runEnd_;         // per kept block: the first block behind the run it came in
  std::vector<std::unique_ptr<uint8_t[]>> runs_;  // the kept bytes, one allocation per read
  std::unique_ptr<uint8_t[]> spare_;              // the blocks read last once the limit is reached
  int32_t spareFirst_ = -1;
  int32_t spareCount_ = 0;
  int32_t nextBlock_ = -1;          // the block behind the last one read: where a forward walk goes
  int32_t runBlocks_ = kRunBlocks;  // the blocks the walk's next run reads at most
  int64_t keptBytes_ = 0;
  int64_t keptLimit_ = kKeptBytes;
};
