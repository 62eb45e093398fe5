#include "framework/base/crc32.h"

#include <array>
#include <vector>

#include "platform/rtl/streams.h"

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t CalcCRC32(const void* Data, uint32_t Length, uint32_t Crc) {
  const auto* p = static_cast<const uint8_t*>(Data);
  for (uint32_t i = 0; i < Length; ++i) Crc = kTable[(Crc ^ p[i]) & 0xFF] ^ (Crc >> 8);
  return Crc;
}

uint32_t CalcStreamCRC32(TStream& Stream, uint32_t Crc) {
  constexpr int64_t kPiece = 32768;
  const int64_t saved = Stream.Position();
  try {
    const int64_t size = Stream.Size();
    std::vector<uint8_t> buffer(kPiece);
    int64_t position = saved;
    while (position < size) {
      const int64_t n = std::min(size - position, kPiece);
      // A stream that delivers less than its size claims must not pass as complete.
      Stream.ReadBuffer(buffer.data(), n);
      Crc = CalcCRC32(buffer.data(), static_cast<uint32_t>(n), Crc);
      position += n;
    }
  } catch (...) {
    Stream.SetPosition(saved);
    throw;
  }
  Stream.SetPosition(saved);
  return Crc;
}

void ScrambleBytes(void* Data, int32_t Length) {
  auto* p = static_cast<uint8_t*>(Data);
  for (int32_t i = 0; i < Length; ++i) p[i] ^= ScrambleConstant;
}
