/*
 * Rounds a memory stream's capacity up to whole steps before resizing its block.
 */
#include "framework/base/granularmemorystream.h"

#include <cstdlib>

#include "platform/rtl/exceptions.h"

void TGranularMemoryStream::SetGranularity(int32_t Value) {
  int64_t n = Value;
  if (n < 4096) n = 4096;
  if (n > 8388608) n = 8388608;
  // Finds the highest power of two below n and doubles it, so an exact power keeps its value.
  for (int k = 23; k >= 12; --k) {
    if ((int64_t{1} << k) < n) {
      n = int64_t{1} << (k + 1);
      break;
    }
  }
  granularity_ = static_cast<int32_t>(n);
}

void* TGranularMemoryStream::Realloc(int64_t& NewCapacity) {
  const int64_t g = granularity_;
  // A capacity equal to Size() stays exact; others round up, which needs g to be a power of two:
  // at 8192, 8193 becomes 16384.
  if (NewCapacity > 0 && NewCapacity != Size()) {
    NewCapacity = (NewCapacity + g - 1) & ~(g - 1);
  }
  void* result = Memory();
  if (NewCapacity != Capacity()) {
    if (NewCapacity == 0) {
      std::free(result);
      result = nullptr;
    } else {
      result = std::realloc(result, static_cast<size_t>(NewCapacity));
      if (result == nullptr) throw EStreamError("Out of memory while expanding memory stream");
    }
  }
  return result;
}
