#pragma once
// Reading and writing the dwords and byte runs of a data block; a short read is a
// malformed block.

#include <cstdint>

#include "framework/setupchannel/datablock.h"

namespace setupchannel {

void WriteBytes(IDataBlock* block, const void* data, int64_t count);
// WriteBytes for bytes that outlive the block's sending (IDataBlock::WriteBorrowed).
void WriteBorrowedBytes(IDataBlock* block, const void* data, int64_t count);
void WriteDword(IDataBlock* block, uint32_t value);
// Raises EInterpreterError "Invalid data packet (read beyond end)" when the block holds
// fewer than count bytes after the read position.
void ReadBytes(IDataBlock* block, void* data, int64_t count);
uint32_t ReadDword(IDataBlock* block);

}  // namespace setupchannel
