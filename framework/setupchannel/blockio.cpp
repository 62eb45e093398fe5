/*
 * Makes the block's partial reads and writes all-or-error: the count is checked before the block
 * is touched, and a short transfer raises EInterpreterError.
 */
#include "framework/setupchannel/blockio.h"

#include "framework/setupchannel/interpreter.h"

namespace setupchannel {

namespace {

// A block never grows past what the mapping holds, so its 32-bit positions never wrap.
void CheckRoom(IDataBlock* block, int64_t count) {
  // Subtracting from the limit keeps a huge count from overflowing a sum; with 100 bytes of room,
  // 100 passes and 101 raises.
  if (count < 0 || count > kMaxPayloadSize - int64_t{block->PayloadSize()})
    throw EInterpreterError("Data block too large for the channel");
}

}  // namespace

void WriteBytes(IDataBlock* block, const void* data, int64_t count) {
  CheckRoom(block, count);
  if (count > 0 && block->Write(data, static_cast<int32_t>(count)) != count)
    throw EInterpreterError("Data block write error");
}

void WriteBorrowedBytes(IDataBlock* block, const void* data, int64_t count) {
  CheckRoom(block, count);
  // The block keeps just the pointer, so bytes changed before the send or the next read change the
  // message.
  if (count > 0 && block->WriteBorrowed(data, static_cast<int32_t>(count)) != count)
    throw EInterpreterError("Data block write error");
}

void WriteDword(IDataBlock* block, uint32_t value) { WriteBytes(block, &value, 4); }

void ReadBytes(IDataBlock* block, void* data, int64_t count) {
  // Checked first, so a refused read moves no position and leaves data untouched.
  if (count < 0 || count > block->ReadRemaining())
    throw EInterpreterError("Invalid data packet (read beyond end)");
  if (count > 0 && block->Read(data, static_cast<int32_t>(count)) != count)
    throw EInterpreterError("Invalid data packet (read beyond end)");
}

uint32_t ReadDword(IDataBlock* block) {
  uint32_t value = 0;
  ReadBytes(block, &value, 4);
  return value;
}

}  // namespace setupchannel
