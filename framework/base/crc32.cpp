#include "framework/base/crc32.h"

#include <zlib.h>

#include <vector>

#include "platform/rtl/streams.h"

// zlib computes the same reflected polynomial but inverts the register on entry and on
// exit; inverting around its call gives the plain register this system passes along.
uint32_t CalcCRC32(const void* Data, uint32_t Length, uint32_t Crc) {
  // zlib answers its own start value for a null buffer; an empty run changes nothing here.
  if (Length == 0) return Crc;
  return ~static_cast<uint32_t>(
      crc32(~static_cast<uLong>(Crc) & 0xFFFFFFFFu, static_cast<const Bytef*>(Data), Length));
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
