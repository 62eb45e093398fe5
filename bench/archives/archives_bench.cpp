// Reading every item of a 200 MB archive of 10,000 items through TBaggage::CreateStream,
// against plain reads of the same byte ranges from the same file. The archive is written
// once into a temporary folder and removed at the end. The counter "ratio" of
// BM_StreamToPlainRatio is the item streams' throughput over the plain reads' (target: at
// least 0.95); for scrambled items the plain reads also unscramble what they read, the
// least any reader of such items must do.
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

#include "framework/archives/bag_writer.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/base/crc32.h"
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

uint64_t PlainPass(int fd, std::vector<char>& buffer, bool unscramble = false) {
  uint64_t total = 0;
  for (std::size_t i = 0; i < gFixture->offsets.size(); ++i) {
    uint64_t at = gFixture->offsets[i];
    uint64_t left = gFixture->sizes[i];
    while (left > 0) {
      const ssize_t got = ::pread(fd, buffer.data(), std::min<uint64_t>(left, kChunk), at);
      if (got <= 0) break;
      if (unscramble) ScrambleBytes(buffer.data(), static_cast<int32_t>(got));
      at += got;
      left -= got;
      total += got;
    }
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

// Both passes in turn, so that the load of the machine weighs on both alike; the counter
// "ratio" is the item streams' throughput over the plain reads' over all rounds, and
// "ratio_median" the median of the rounds' own ratios, which a burst of load on a shared
// machine moves less, and "ratio_cpu" the same median over the thread's processor time
// (user and system), which time spent waiting for a processor does not move at all. Argument 1:
// scrambled items.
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
  using Clock = std::chrono::steady_clock;
  bool plainFirst = true;
  for (auto _ : state) {
    // The passes swap places every round, so neither always finds the other's leftovers.
    double plainTime = 0;
    double streamTime = 0;
    double plainCpu = 0;
    double streamCpu = 0;
    uint64_t plain = 0;
    uint64_t streamed = 0;
    for (int pass = 0; pass < 2; ++pass) {
      const bool plainPass = (pass == 0) == plainFirst;
      const auto t0 = Clock::now();
      const double c0 = ThreadCpuSeconds();
      if (plainPass) {
        plain = PlainPass(fd, buffer, scrambled);
      } else {
        streamed = StreamPass(set, names, buffer);
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
      (plainPass ? plainTime : streamTime) = seconds;
      (plainPass ? plainCpu : streamCpu) = ThreadCpuSeconds() - c0;
    }
    plainFirst = !plainFirst;
    if (plain != gFixture->totalBytes || streamed != plain) state.SkipWithError("short read");
    plainSeconds += plainTime;
    streamSeconds += streamTime;
    roundRatios.push_back(plainTime / std::max(1e-9, streamTime));
    cpuRatios.push_back(plainCpu / std::max(1e-9, streamCpu));
  }
  ::close(fd);
  state.counters["ratio"] = streamSeconds > 0 ? plainSeconds / streamSeconds : 0;
  if (!roundRatios.empty()) {
    std::nth_element(roundRatios.begin(), roundRatios.begin() + roundRatios.size() / 2,
                     roundRatios.end());
    state.counters["ratio_median"] = roundRatios[roundRatios.size() / 2];
    std::nth_element(cpuRatios.begin(), cpuRatios.begin() + cpuRatios.size() / 2, cpuRatios.end());
    state.counters["ratio_cpu"] = cpuRatios[cpuRatios.size() / 2];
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
  return 0;
}
