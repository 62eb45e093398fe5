// Reading every item of a 200 MB archive of 10,000 items through TBaggage::CreateStream,
// against plain reads of the same byte ranges from the same file. The archive is written
// once into a temporary folder and removed at the end. The counter "ratio" of
// BM_StreamToPlainRatio is the item streams' throughput over the plain reads' (target: at
// least 0.95); for scrambled items the plain reads also unscramble what they read, the
// least any reader of such items must do. The plain reads are `pread`s, as a reader of items
// at known offsets does; the item streams of a local archive copy from the archive set's
// view of the file (no system call per read), so their lead over the plain reads is that
// view's.
//
// Options of our own (before the benchmark library's): --bag-mb=N --bag-items=N.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/archives/bag_object.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/base/crc32.h"
#include "tests/framework/archives/bag_writer.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int32_t kChunk = 64 * 1024;

struct Fixture {
  std::filesystem::path folder;
  std::string plainPath;
  std::string scrambledPath;
  std::vector<std::string> names;
  std::vector<uint64_t> offsets;
  std::vector<uint32_t> sizes;
  uint64_t totalBytes = 0;
};

Fixture* gFixture = nullptr;

void WriteArchive(const std::string& path, int items, std::size_t itemSize, bool scrambled,
                  Fixture& fixture, bool record) {
  std::vector<bagtest::BagItem> list;
  list.reserve(items);
  for (int i = 0; i < items; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "I%07d.DAT", i);
    std::string data(itemSize + (i % 3) * 512, '\0');
    for (std::size_t k = 0; k < data.size(); k += 64) data[k] = static_cast<char>(i + k);
    list.push_back({name, std::move(data), scrambled});
  }
  const std::string bytes = bagtest::BuildArchive(list, {});
  bagtest::WriteBytes(path, bytes);
  if (!record) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::size_t at = 36 + i * 22;
    fixture.names.push_back(list[i].name);
    fixture.sizes.push_back(bagtest::GetLE32(bytes, at + bagtest::kEntrySize));
    fixture.offsets.push_back(bagtest::GetLE32(bytes, at + bagtest::kEntryOffset));
    fixture.totalBytes += fixture.sizes.back();
  }
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

uint64_t PlainRead(int fd, uint64_t at, uint64_t left, std::vector<char>& buffer, bool unscramble) {
  uint64_t total = 0;
  while (left > 0) {
    const ssize_t got = ::pread(fd, buffer.data(), std::min<uint64_t>(left, kChunk), at);
    if (got <= 0) break;
    if (unscramble) ScrambleBytes(buffer.data(), static_cast<int32_t>(got));
    at += got;
    left -= got;
    total += got;
  }
  return total;
}

uint64_t PlainPass(int fd, std::vector<char>& buffer, bool unscramble = false) {
  uint64_t total = 0;
  for (std::size_t i = 0; i < gFixture->offsets.size(); ++i) {
    total += PlainRead(fd, gFixture->offsets[i], gFixture->sizes[i], buffer, unscramble);
  }
  return total;
}

// Plain reads of what the archive set's look-up by name finds: the least any reader that
// names its items pays, with no stream in between.
uint64_t LookupPass(TBaggage& set, const std::vector<WideString>& names, int fd,
                    std::vector<char>& buffer, bool unscramble) {
  uint64_t total = 0;
  for (const WideString& name : names) {
    int index = -1;
    const TBagObject* const location = set.FindItem(name, index);
    if (location == nullptr) break;
    const BagEntry& entry = location->Entries[index];
    total += PlainRead(fd, entry.Offset, entry.Size, buffer, unscramble);
  }
  return total;
}

uint64_t StreamPass(TBaggage& set, const std::vector<WideString>& names,
                    std::vector<char>& buffer) {
  uint64_t total = 0;
  for (const WideString& name : names) {
    auto stream = set.CreateStream(name, 0);
    int32_t got = 0;
    while ((got = stream->Read(buffer.data(), kChunk)) > 0) total += got;
  }
  return total;
}

// The passes in turn, so that the load of the machine weighs on all alike; the counter
// "ratio" is the item streams' throughput over the plain reads' over all rounds, and
// "ratio_median" the median of the rounds' own ratios, which a burst of load on a shared
// machine moves less, and "ratio_cpu" the same median over the thread's processor time
// (user and system), which time spent waiting for a processor does not move at all.
// "lookup_cpu" is that median for plain reads behind the look-up by name (LookupPass): how
// much of the streams' distance to the plain reads the naming of items alone costs.
// Argument 1: scrambled items.
void BM_StreamToPlainRatio(benchmark::State& state) {
  const bool scrambled = state.range(0) != 0;
  const std::string& path = scrambled ? gFixture->scrambledPath : gFixture->plainPath;
  TBaggage set;
  set.Open(Utf8ToWide(path));
  std::vector<WideString> names;
  for (const std::string& n : gFixture->names) names.push_back(AnsiToWide(n));
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buffer(kChunk);
  double plainSeconds = 0;
  double streamSeconds = 0;
  std::vector<double> roundRatios;
  std::vector<double> cpuRatios;
  std::vector<double> lookupRatios;
  using Clock = std::chrono::steady_clock;
  int firstPass = 0;
  for (auto _ : state) {
    // The passes take turns at coming first, so none always finds another's leftovers.
    enum { kPlain, kStream, kLookup };
    double time[3] = {};
    double cpu[3] = {};
    uint64_t bytes[3] = {};
    for (int step = 0; step < 3; ++step) {
      const int pass = (firstPass + step) % 3;
      const auto t0 = Clock::now();
      const double c0 = ThreadCpuSeconds();
      if (pass == kPlain) {
        bytes[pass] = PlainPass(fd, buffer, scrambled);
      } else if (pass == kStream) {
        bytes[pass] = StreamPass(set, names, buffer);
      } else {
        bytes[pass] = LookupPass(set, names, fd, buffer, scrambled);
      }
      time[pass] = std::chrono::duration<double>(Clock::now() - t0).count();
      cpu[pass] = ThreadCpuSeconds() - c0;
    }
    firstPass = (firstPass + 1) % 3;
    if (bytes[kPlain] != gFixture->totalBytes || bytes[kStream] != bytes[kPlain] ||
        bytes[kLookup] != bytes[kPlain]) {
      state.SkipWithError("short read");
    }
    plainSeconds += time[kPlain];
    streamSeconds += time[kStream];
    roundRatios.push_back(time[kPlain] / std::max(1e-9, time[kStream]));
    cpuRatios.push_back(cpu[kPlain] / std::max(1e-9, cpu[kStream]));
    lookupRatios.push_back(cpu[kPlain] / std::max(1e-9, cpu[kLookup]));
  }
  ::close(fd);
  state.counters["ratio"] = streamSeconds > 0 ? plainSeconds / streamSeconds : 0;
  if (!roundRatios.empty()) {
    std::nth_element(roundRatios.begin(), roundRatios.begin() + roundRatios.size() / 2,
                     roundRatios.end());
    state.counters["ratio_median"] = roundRatios[roundRatios.size() / 2];
    std::nth_element(cpuRatios.begin(), cpuRatios.begin() + cpuRatios.size() / 2, cpuRatios.end());
    state.counters["ratio_cpu"] = cpuRatios[cpuRatios.size() / 2];
    std::nth_element(lookupRatios.begin(), lookupRatios.begin() + lookupRatios.size() / 2,
                     lookupRatios.end());
    state.counters["lookup_cpu"] = lookupRatios[lookupRatios.size() / 2];
  }
}

void ReadThroughItemStreams(benchmark::State& state, bool scrambled) {
  TBaggage set;
  set.Open(Utf8ToWide(scrambled ? gFixture->scrambledPath : gFixture->plainPath));
  std::vector<char> buffer(kChunk);
  std::vector<WideString> names;
  for (const std::string& n : gFixture->names) names.push_back(AnsiToWide(n));
  for (auto _ : state) {
    const uint64_t total = StreamPass(set, names, buffer);
    if (total != gFixture->totalBytes) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gFixture->totalBytes));
}

void BM_ItemStreams(benchmark::State& state) { ReadThroughItemStreams(state, false); }
void BM_ItemStreamsScrambled(benchmark::State& state) { ReadThroughItemStreams(state, true); }

void BM_PlainReads(benchmark::State& state) {
  const int fd = ::open(gFixture->plainPath.c_str(), O_RDONLY);
  std::vector<char> buffer(kChunk);
  for (auto _ : state) {
    const uint64_t total = PlainPass(fd, buffer);
    if (total != gFixture->totalBytes) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gFixture->totalBytes));
}

BENCHMARK(BM_PlainReads)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ItemStreams)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ItemStreamsScrambled)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StreamToPlainRatio)
    ->ArgName("scrambled")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0);

int OptionValue(int& argc, char** argv, const char* prefix, int fallback) {
  int value = fallback;
  const std::size_t length = std::strlen(prefix);
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix, length) == 0) {
      value = std::atoi(argv[i] + length);
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  return value;
}

}  // namespace

void PrintRemoteSummary();  // remote_bench.cpp

int main(int argc, char** argv) {
  const int megabytes = OptionValue(argc, argv, "--bag-mb=", 200);
  const int items = OptionValue(argc, argv, "--bag-items=", 10000);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Fixture fixture;
  const testsupport::TempFolder folder("archives_bench");
  fixture.folder = folder.path();
  fixture.plainPath = (fixture.folder / "plain.bag").string();
  fixture.scrambledPath = (fixture.folder / "scrambled.bag").string();
  const std::size_t itemSize =
      static_cast<std::size_t>(megabytes) * 1024 * 1024 / static_cast<std::size_t>(items) - 512;
  WriteArchive(fixture.plainPath, items, itemSize, false, fixture, true);
  WriteArchive(fixture.scrambledPath, items, itemSize, true, fixture, false);
  gFixture = &fixture;

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRemoteSummary();
  return 0;
}
