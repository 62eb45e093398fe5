#pragma once
// A memory stream whose capacity grows in steps of Granularity bytes (a power of two,
// 4096 to 8 MiB, default 8192), so that tables buffered whole are reallocated seldom.

#include <cstdint>

#include "platform/rtl/streams.h"

class TGranularMemoryStream : public TMemoryStream {
 public:
  TGranularMemoryStream() = default;

  int32_t Granularity() const { return granularity_; }
  // Clamps to 4096 ... 8388608 and raises to the next power of two (5000 -> 8192).
  void SetGranularity(int32_t Value);

 protected:
  void* Realloc(int64_t& NewCapacity) override;

 private:
  int32_t granularity_ = 8192;
};
