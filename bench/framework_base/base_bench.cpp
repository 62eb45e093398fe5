// Throughput of the checksum over archive-sized streams and of the sorted lists' binary
// search, which the page cache and the table engine lean on.

#include <benchmark/benchmark.h>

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
