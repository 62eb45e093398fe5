// Throughput of the checksum over archive-sized streams and of the sorted lists' binary
// search, which the page cache and the table engine lean on. The checksum is measured
// against zlib's crc32 of the same bytes (same polynomial) in one benchmark; the counter
// "ratio" is CalcCRC32's time over zlib's (target: at most 1.1).

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "framework/base/crc32.h"
#include "framework/base/lists.h"
#include "platform/rtl/streams.h"

namespace {

void BM_StreamCrc(benchmark::State& state) {
  TMemoryStream stream;
  std::vector<char> block(static_cast<size_t>(state.range(0)), 'x');
  stream.WriteBuffer(block.data(), static_cast<int64_t>(block.size()));
  for (auto _ : state) {
    stream.SetPosition(0);
    benchmark::DoNotOptimize(CalcStreamCRC32(stream, 0));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StreamCrc)->Arg(1 << 16)->Arg(1 << 22);

std::vector<uint8_t> RandomBytes(std::size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t x = 2463534242u;
  for (uint8_t& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  return bytes;
}

// Both checksums in turn over the same buffer, so that the load of the machine weighs on
// both alike.
void BM_Crc32AgainstZlib(benchmark::State& state) {
  const std::vector<uint8_t> data = RandomBytes(static_cast<std::size_t>(state.range(0)));
  const auto length = static_cast<uint32_t>(data.size());
  using Clock = std::chrono::steady_clock;
  double ownSeconds = 0;
  double zlibSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(CalcCRC32(data.data(), length, 0));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(crc32(0, data.data(), length));
    const auto t2 = Clock::now();
    ownSeconds += std::chrono::duration<double>(t1 - t0).count();
    zlibSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["own_ms"] = ownSeconds * 1000 / n;
  state.counters["zlib_ms"] = zlibSeconds * 1000 / n;
  state.counters["ratio"] = zlibSeconds > 0 ? ownSeconds / zlibSeconds : 0;
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crc32AgainstZlib)->Arg(1 << 22)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SortedIDListInsertAndFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TSortedIDList ids;
    for (int i = 0; i < n; ++i) ids.AddID((i * 7919) % n);
    int hits = 0;
    for (int i = 0; i < n; ++i) hits += ids.Contains(i) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedIDListInsertAndFind)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
