/*
 * Exercises a data block on its own, without a peer process: an eight-byte header of signature and
 * payload size, followed by a payload that is written and read in order. The first tests follow
 * one block through writing, partial reads, clearing and reuse, where the memory and the signature
 * have different lifetimes. The borrowing test then compares two ways of getting the bytes out,
 * run by run or as one buffer, and the order of those calls decides when lent bytes are copied.
 * The last tests feed raw messages to LoadFrom and check which are refused.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "framework/setupchannel/datablock.h"
#include "framework/setupchannel/interpreter.h"
#include "loopback.h"

namespace channeltest {
namespace {

TEST(DataBlock, NewBlockIsAHeaderWithSignatureAndSizeZero) {
  ComPtr<IDataBlock> block = TDataBlock::Create();
  EXPECT_EQ(block->HeaderSize(), 8);
  EXPECT_EQ(block->PayloadSize(), 0);
  EXPECT_EQ(BlockBytes(block.Get()), Bytes(8, 0));
  TDataBlockInterpreter in(nullptr);
  // An I4 adds eight payload bytes, so the block grows from 8 to 16 and the low byte of the
  // little-endian size field, at offset 4, becomes 8.
  in.WriteValue(OleVariant(5).get(), block.Get());
  const Bytes bytes = BlockBytes(block.Get());
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(bytes[4], 8) << "size field after one I4";
}

TEST(DataBlock, ReadTakesWhatIsThereAndClearKeepsTheSignature) {
  ComPtr<IDataBlock> block = TDataBlock::Create();
  block->WriteSignature(0xDB02);
  EXPECT_EQ(block->Write("abcdef", 6), 6);
  char out[10] = {};
  EXPECT_EQ(block->Read(out, 4), 4);
  EXPECT_EQ(block->ReadRemaining(), 2);
  EXPECT_EQ(block->Read(out, 10), 2) << "only what is left";
  EXPECT_EQ(block->Read(out, 10), 0);
  block->Clear();
  EXPECT_EQ(block->PayloadSize(), 0);
  EXPECT_EQ(block->ReadSignature(), 0xDB02u);
  // Clear also rewinds reading: the read after this write starts at the new bytes, not at the old
  // position 6.
  EXPECT_EQ(block->Write("xy", 2), 2);
  EXPECT_EQ(block->Read(out, 2), 2);
  EXPECT_EQ(std::memcmp(out, "xy", 2), 0);
}

TEST(DataBlock, ReuseHandsOutTheSpareOnlyWhenNobodyElseHoldsIt) {
  ComPtr<IDataBlock> spare;
  ComPtr<IDataBlock> first = TDataBlock::Reuse(spare);
  EXPECT_EQ(first.Get(), spare.Get()) << "the first block becomes the spare";
  first->WriteSignature(0xDA02);
  const Bytes payload(64 * 1024, 0x41);
  first->Write(payload.data(), static_cast<int32_t>(payload.size()));
  // Both first and spare refer to the block here, so handing it out again would let two users
  // overwrite each other's message.
  ComPtr<IDataBlock> whileHeld = TDataBlock::Reuse(spare);
  EXPECT_NE(whileHeld.Get(), first.Get()) << "still in use: a new block";
  // With both handles dropped, whichever block spare refers to has no other holder and can be
  // handed out.
  whileHeld.Reset();
  first.Reset();
  ComPtr<IDataBlock> again = TDataBlock::Reuse(spare);
  EXPECT_EQ(again.Get(), spare.Get());
  EXPECT_EQ(BlockBytes(again.Get()), Bytes(8, 0)) << "looks like a new block";
  EXPECT_EQ(again->ReadRemaining(), 0);
}

TEST(DataBlock, KeepsItsMemoryFromMessageToMessage) {
  ComPtr<IDataBlock> block = TDataBlock::Create();
  const Bytes payload(900 * 1024, 0x5A);
  Bytes message = Bytes{0x02, 0xDA, 0, 0} + Bytes(4, 0) + payload;
  const auto size = static_cast<int32_t>(payload.size());
  // The size field must equal the 921600 payload bytes, because the loads below have the length
  // check on.
  std::memcpy(message.data() + 4, &size, 4);
  block->LoadFrom(message.data(), static_cast<int32_t>(message.size()), true);
  EXPECT_EQ(BlockBytes(block.Get()), message);
  const void* memory = block->Buffer();
  block->Clear();
  // A small message between the two large ones shows that a drop in size does not release the
  // memory.
  block->Write("reply", 5);
  block->Clear();
  block->LoadFrom(message.data(), static_cast<int32_t>(message.size()), true);
  EXPECT_EQ(block->Buffer(), memory) << "neither given back nor moved";
  EXPECT_EQ(BlockBytes(block.Get()), message);
}

// What a sender copies out of the block, run by run.
Bytes RunsOf(IDataBlock* block, std::vector<const void*>* starts = nullptr) {
  Bytes out;
  // Walking the runs leaves a loan as it is, whereas BlockBytes makes the block take the bytes in;
  // the borrowing test depends on that difference.
  block->ForEachRun([&](const void* data, size_t count) {
    if (starts != nullptr) starts->push_back(data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + count);
  });
  return out;
}

TEST(DataBlock, BorrowedBytesGoOutFromWhereTheyAreUntilTheBlockIsRead) {
  ComPtr<IDataBlock> block = TDataBlock::Create();
  block->WriteSignature(0xDA02);
  Bytes lent(100000, 0x11);
  EXPECT_EQ(block->Write("ab", 2), 2);
  EXPECT_EQ(block->WriteBorrowed(lent.data(), static_cast<int32_t>(lent.size())), 100000);
  EXPECT_EQ(block->Write("yz", 2), 2);
  EXPECT_EQ(block->PayloadSize(), 100004);

  // The payload is 2 + 100000 + 2 = 100004 bytes, 0x000186A4, stored low byte first as A4 86 01
  // 00.
  Bytes expected =
      Bytes{0x02, 0xDA, 0, 0, 0xA4, 0x86, 0x01, 0} + Bytes{'a', 'b'} + lent + Bytes{'y', 'z'};
  std::vector<const void*> starts;
  EXPECT_EQ(RunsOf(block.Get(), &starts), expected);
  // The header and "ab" share the first run, the loan is the second and "yz" the third.
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[1], lent.data()) << "sent from where it is, not from a copy";

  lent[0] = 0x22;  // still borrowed: the block sends what the lender holds now
  // Offset 10 is the first lent byte: 8 header bytes plus the 2 of "ab".
  expected[10] = 0x22;
  EXPECT_EQ(BlockBytes(block.Get()), expected) << "read: taken in";
  lent[0] = 0x33;  // taken in: the block keeps its own bytes
  EXPECT_EQ(RunsOf(block.Get()), expected);
  uint8_t first[3] = {};
  EXPECT_EQ(block->Read(first, 3), 3);
  EXPECT_EQ(first[2], 0x22);

  // Clear forgets a loan, which Read takes in like Buffer.
  block->Clear();
  block->WriteBorrowed(lent.data(), 4);
  block->Clear();
  EXPECT_EQ(RunsOf(block.Get()), (Bytes{0x02, 0xDA, 0, 0, 0, 0, 0, 0}));
  // A lender must keep its bytes alive until they are taken in or the block is cleared; a string
  // literal lasts for the whole program.
  block->WriteBorrowed("wxyz", 4);
  char out[4] = {};
  EXPECT_EQ(block->Read(out, 4), 4);
  EXPECT_EQ(std::memcmp(out, "wxyz", 4), 0);
}

TEST(DataBlock, LoadFromChecksSizeAndSignature) {
  struct Case {
    const char* label;
    Bytes data;
    bool checkLength;
    const char* error;  // nullptr: accepted
  };
  auto header = [](uint32_t sig, uint32_t size) {
    Bytes b;
    Put32(b, sig);
    Put32(b, size);
    return b;
  };
  const Case cases[] = {
      {"seven bytes", Bytes(7, 0), true, "Invalid data packet (too small #1)"},
      {"signature DC02", header(0xDC02, 0), true, "Invalid data packet (signature)"},
      {"signature without kind", header(0x0002, 0), true, "Invalid data packet (signature)"},
      {"high bits ignored", header(0x0001DA02, 0), true, nullptr},
      {"reply", header(0xDB05, 0), true, nullptr},
      {"size field larger", header(0xDA02, 4) + Bytes{1, 2}, true,
       "Invalid data packet (size mismatch #1)"},
      {"size field negative", header(0xDA02, 0xFFFFFFFF), true,
       "Invalid data packet (size mismatch #1)"},
      {"unchecked length wins", header(0xDA02, 99) + Bytes{1, 2}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ComPtr<IDataBlock> block = TDataBlock::Create();
    if (c.error == nullptr) {
      const int32_t size =
          block->LoadFrom(c.data.data(), static_cast<int32_t>(c.data.size()), c.checkLength);
      // The payload size follows the bytes given, while the return value is the size field as it
      // stands. For the unchecked case these differ: 2 bytes of payload, 99 returned.
      EXPECT_EQ(static_cast<size_t>(block->PayloadSize()), c.data.size() - 8);
      EXPECT_EQ(size, static_cast<int32_t>(c.data[4] | c.data[5] << 8 | c.data[6] << 16 |
                                           c.data[7] << 24));
    } else {
      try {
        block->LoadFrom(c.data.data(), static_cast<int32_t>(c.data.size()), c.checkLength);
        ADD_FAILURE() << "accepted";
      } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
    }
  }
}

TEST(DataBlock, LoadFromRefusesMoreThanTheChannelHolds) {
  Bytes big(8 + kMaxPayloadSize + 1, 0);
  // Gives the signature its high byte DA. The size field stays zero, which does not matter with
  // the length check off, so the total length is what exceeds the limit, by one byte.
  big[1] = 0xDA;
  ComPtr<IDataBlock> block = TDataBlock::Create();
  EXPECT_THROW(block->LoadFrom(big.data(), static_cast<int32_t>(big.size()), false), Exception);
}

}  // namespace
}  // namespace channeltest
