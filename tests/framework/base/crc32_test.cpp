/*
 * Checks the CRC-32 and scramble functions against known values, against a simple table loop and
 * against their own rules for splitting, empty input and repeated use. The stream variant is
 * watched through two memory streams, one that notes the requested read sizes and one that
 * overstates its size. It must read from the current position to the end and put the position
 * back, also after an error.
 */
#include "framework/base/crc32.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

namespace {

// A memory stream that notes the size of every read.
class CountingStream : public TMemoryStream {
 public:
  // Notes the size asked for, not the size delivered.
  int32_t Read(void* Buffer, int32_t Count) override {
    reads.push_back(Count);
    return TMemoryStream::Read(Buffer, Count);
  }
  std::vector<int32_t> reads;
};

// Claims more bytes than it can deliver.
class LyingStream : public TMemoryStream {
 public:
  // Ten bytes too many, so a reader that trusts the size runs out of data before the end.
  int64_t Size() override { return TMemoryStream::Size() + 10; }
};

TEST(Crc32, KnownValuesWithoutInversion) {
  EXPECT_EQ(CalcCRC32("abc", 3, 0), 0xCA6598D0u);
  EXPECT_EQ(CalcCRC32("", 0, 0x12345678u), 0x12345678u);
  // The usual inverted CRC-32 comes out when the caller inverts.
  EXPECT_EQ(CalcCRC32("abc", 3, 0xFFFFFFFFu) ^ 0xFFFFFFFFu, 0x352441C2u);
  EXPECT_EQ(CalcCRC32("123456789", 9, 0xFFFFFFFFu) ^ 0xFFFFFFFFu, 0xCBF43926u);
  // Feeding in two pieces equals one call.
  EXPECT_EQ(CalcCRC32("c", 1, CalcCRC32("ab", 2, 7)), CalcCRC32("abc", 3, 7));
}

// The byte-table loop the checksum was first written as: the register without inversion.
uint32_t ByteTableCrc(const uint8_t* p, uint32_t length, uint32_t crc) {
  // Built once, on the first call. Each entry is the remainder of its index after eight shifts
  // with the reflected polynomial.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  for (uint32_t i = 0; i < length; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

TEST(Crc32, MatchesTheByteTableLoopOnRandomBuffers) {
  // The fixed seed gives the same buffers on every run, so a failure can be repeated.
  std::mt19937 random(20261214);
  std::vector<uint8_t> data(70001);
  for (uint8_t& b : data) b = static_cast<uint8_t>(random());
  // Odd lengths and unaligned starts exercise the word-wise paths' heads and tails.
  const uint32_t lengths[] = {1, 2, 3, 7, 8, 15, 31, 63, 255, 4097, 65535, 70000};
  const uint32_t starts[] = {0, 0xFFFFFFFFu, 0x12345678u, 1, 0x80000000u};
  for (const uint32_t length : lengths) {
    for (const uint32_t start : starts) {
      // A shift of 1 with the longest length of 70000 needs 70001 bytes, just the size of the
      // buffer.
      for (const uint32_t shift : {0u, 1u}) {
        const uint8_t* p = data.data() + shift;
        EXPECT_EQ(CalcCRC32(p, length, start), ByteTableCrc(p, length, start))
            << "length " << length << " start " << start << " shift " << shift;
      }
    }
  }
  // The highest end is 999 + 59999 = 60998, well inside the buffer.
  for (int round = 0; round < 200; ++round) {
    const uint32_t at = random() % 1000;
    const uint32_t length = random() % 60000;
    const uint32_t start = static_cast<uint32_t>(random());
    EXPECT_EQ(CalcCRC32(data.data() + at, length, start),
              ByteTableCrc(data.data() + at, length, start))
        << "round " << round;
  }
}

TEST(Crc32, EmptyRunKeepsTheStartValueEvenWithoutABuffer) {
  for (const uint32_t start : {0u, 0xFFFFFFFFu, 0xCAFEBABEu}) {
    EXPECT_EQ(CalcCRC32(nullptr, 0, start), start);
  }
}

TEST(Crc32, StreamIsReadInPiecesAndPositionRestored) {
  std::vector<uint8_t> data(70000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
  CountingStream s;
  s.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  s.SetPosition(0);
  // Forgets whatever the preparation did, so that only the reads of the checksum are listed.
  s.reads.clear();
  EXPECT_EQ(CalcStreamCRC32(s, 0), CalcCRC32(data.data(), 70000, 0));
  // 70000 bytes come in pieces of at most 32768: 2 * 32768 = 65536, which leaves 4464.
  EXPECT_EQ(s.reads, (std::vector<int32_t>{32768, 32768, 4464}));
  EXPECT_EQ(s.Position(), 0);

  s.SetPosition(100);
  EXPECT_EQ(CalcStreamCRC32(s, 5), CalcCRC32(data.data() + 100, 69900, 5));
  EXPECT_EQ(s.Position(), 100);

  s.SetPosition(70000);
  EXPECT_EQ(CalcStreamCRC32(s, 0xABCDu), 0xABCDu);
  EXPECT_EQ(s.Position(), 70000);
}

TEST(Crc32, StreamShorterThanItsSizeRaisesAndRestoresPosition) {
  LyingStream s;
  s.WriteBuffer("0123456789", 10);
  s.SetPosition(3);
  // The size claims 20, so 17 bytes are expected from position 3, but only 7 exist.
  EXPECT_THROW(CalcStreamCRC32(s, 0), EReadError);
  EXPECT_EQ(s.Position(), 3);
}

TEST(Scramble, IsItsOwnInverseAndIgnoresNonPositiveLengths) {
  std::vector<uint8_t> bytes = {0, 1, 0x7F, 0x80, 0xFF, ScrambleConstant};
  const auto original = bytes;
  ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_NE(bytes, original);
  // The bytes are combined with the constant by exclusive or: 0 turns into the constant, and the
  // constant turns into 0.
  EXPECT_EQ(bytes[0], ScrambleConstant);
  EXPECT_EQ(bytes[5], 0);
  ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(bytes, original);
  ScrambleBytes(bytes.data(), 0);
  ScrambleBytes(bytes.data(), -3);
  EXPECT_EQ(bytes, original);
}

}  // namespace
