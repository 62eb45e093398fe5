/*
 * Finds records by block and reads a block from the stream when it is first needed. Reset lays out
 * the blocks and has to come before any look-up; Record then calls Load only for a block with no
 * entry in blocks_. Load chooses how many blocks to read and whether they go into a new allocation
 * owned by runs_ or into the shared spare, and ReadAt fills that memory.
 */
#include "framework/tables/record_blocks.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

void TRecordBlocks::Reset(TStream* Stream, int64_t DataOffset, int32_t RecordCount,
                          int32_t RecordSize, int64_t KeptLimit) {
  // Has to come first: it puts recordsPerBlock_ back to 1 and blockShift_ to 0, where the doubling
  // below starts, and it would wipe the stream if called later.
  Clear();
  keptLimit_ = KeptLimit;
  stream_ = Stream;
  handle_ = dynamic_cast<THandleStream*>(Stream);
  dataOffset_ = DataOffset;
  recordCount_ = std::max(RecordCount, 0);
  recordSize_ = std::max(RecordSize, 0);
  if (recordSize_ == 0) return;  // nothing to read: Record is never asked for
  // Doubles while the next size still fits. Records of 100 bytes end at 32 per block with shift 5,
  // as 64 would take 6400 bytes; a record above 2048 bytes gets a block of its own.
  while ((int64_t{recordsPerBlock_} << 1) * recordSize_ <= kBlockBytes) {
    recordsPerBlock_ <<= 1;
    ++blockShift_;
  }
  // Rounded up for a partly filled last block: 100 records at 32 per block make 4 blocks.
  const int32_t blockCount =
      recordCount_ / recordsPerBlock_ + (recordCount_ % recordsPerBlock_ != 0);
  blocks_.assign(static_cast<size_t>(blockCount), nullptr);
  runEnd_.assign(static_cast<size_t>(blockCount), 0);
}

void TRecordBlocks::Clear() {
  stream_ = nullptr;
  handle_ = nullptr;
  blocks_.clear();
  blocks_.shrink_to_fit();
  runEnd_.clear();
  runEnd_.shrink_to_fit();
  runBlocks_ = kRunBlocks;
  runs_.clear();
  runs_.shrink_to_fit();
  spare_.reset();
  spareFirst_ = -1;
  spareCount_ = 0;
  nextBlock_ = -1;
  keptBytes_ = 0;
  recordsPerBlock_ = 1;
  blockShift_ = 0;
}

int32_t TRecordBlocks::RecordsIn(int32_t First, int32_t Blocks) const {
  // The last block may be short. With 100 records at 32 per block, block 3 starts at record 96 and
  // holds 4, so a read never asks for bytes past the last record.
  const int64_t from = int64_t{First} * recordsPerBlock_;
  return static_cast<int32_t>(
      std::min<int64_t>(int64_t{Blocks} * recordsPerBlock_, recordCount_ - from));
}

void TRecordBlocks::ReadAt(int64_t Position, uint8_t* Target, int64_t Count) {
  if (handle_ == nullptr) {
    stream_->SetPosition(Position);
    stream_->ReadBuffer(Target, Count);
    return;
  }
  // A run is far below 2 GB: one read at the position takes it whole or falls short.
  if (handle_->ReadAt(Position, Target, static_cast<int32_t>(Count)) != Count) {
    throw EReadError("Stream read error");
  }
}

const uint8_t* TRecordBlocks::Load(int32_t Block) {
  const int64_t blockBytes = int64_t{recordsPerBlock_} * recordSize_;
  // Blocks in the spare have no entry in blocks_, so Record comes here for them each time. An
  // empty spare has count 0 and matches nothing.
  if (Block >= spareFirst_ && Block < spareFirst_ + spareCount_) {
    return spare_.get() + (Block - spareFirst_) * blockBytes;
  }
  const auto blockCount = static_cast<int32_t>(blocks_.size());
  int32_t count = 1;
  const bool forward = Block == nextBlock_;
  if (forward) {
    // Stops at a block already kept, so that no block is read or counted twice.
    while (count < runBlocks_ && Block + count < blockCount && blocks_[Block + count] == nullptr) {
      ++count;
    }
  }
  int64_t bytes = int64_t{RecordsIn(Block, count)} * recordSize_;
  if (keptBytes_ + bytes > keptLimit_ && count > kRunBlocks) {
    count = kRunBlocks;  // what the spare holds, should the limit not leave room for it either
    bytes = int64_t{RecordsIn(Block, count)} * recordSize_;
  }
  const bool keep = keptBytes_ + bytes <= keptLimit_;
  // A walk from block 0 reads 1 block, then 16, 64, 256, 1024 and from there 2048 at a time; a
  // miss elsewhere drops back to 16 for the next run.
  runBlocks_ = forward ? std::min(runBlocks_ * kRunGrowth, kLongestRun) : kRunBlocks;

  std::unique_ptr<uint8_t[]> fresh;
  uint8_t* target = nullptr;
  if (keep) {
    fresh = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(bytes));
    target = fresh.get();
  } else {
    // The spare is sized for a whole run once and reused by every later miss.
    if (spare_ == nullptr) {
      spare_ =
          std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(kRunBlocks * blockBytes));
    }
    spareFirst_ = -1;  // its old contents are gone even if this read fails
    spareCount_ = 0;
    target = spare_.get();
  }
  ReadAt(dataOffset_ + int64_t{Block} * blockBytes, target, bytes);
  // Set only after the read succeeded, since ReadAt throws on failure.
  nextBlock_ = Block + count;

  if (!keep) {
    spareFirst_ = Block;
    spareCount_ = count;
    return target;
  }
  for (int32_t i = 0; i < count; ++i) {
    blocks_[static_cast<size_t>(Block + i)] = target + i * blockBytes;
    runEnd_[static_cast<size_t>(Block + i)] = Block + count;
  }
  keptBytes_ += bytes;
  // Moving the pointer into runs_ leaves the allocation where it is, so target and the entries in
  // blocks_ stay valid even when the vector grows.
  runs_.push_back(std::move(fresh));
  return target;
}
