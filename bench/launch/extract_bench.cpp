// Unpacking an archive of many small items into one folder, as the launcher's update does
// (the current-check, then every item extracted through its temporary file and renamed),
// against `unzip` on the same archive, run in turn in the same rounds. The counter "ratio"
// is our time over unzip's (target: at most 2), "ratio_median" the median of the rounds'
// own ratios, which a burst of load on a shared machine moves less.
//
// Options of our own (before the benchmark library's): --items=N (default 10,000).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/childruns.h"
#include "framework/launch/course_pack.h"
#include "framework/launch/zip_archive.h"
#include "framework/launch/zip_extract.h"
#include "platform/rtl/streams.h"
#include "platform/win/volumes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

int gItems = 10000;

class QuietHost : public TExtractHost {
 public:
  void Log(const AnsiString&) override {}
  void ItemProgress(int) override {}
  bool AbortRequested() override { return false; }
};

std::string BuildArchive(int Items) {
  std::vector<TPackItem> items;
  items.reserve(static_cast<size_t>(Items));
  for (int i = 0; i < Items; ++i) {
    items.push_back(
        {"data/item" + std::to_string(i) + ".bin", std::string(1, 'a' + i % 26), 1700000000});
  }
  return BuildZipArchive(items);
}

// What the update does with an archive whose items are all new.
void ExtractAll(const std::string& Archive, const fs::path& Target) {
  TFileStream stream(win::WindowsFileName(Archive), fmOpenRead);
  TZipArchive archive(stream, u"bench.zip");
  QuietHost host;
  TLeftoverTemporaries leftovers;
  const WideString folder = win::WindowsFileName(Target.string()) + u"\\";
  if (ArchiveIsCurrent(archive, folder, host)) return;
  for (const TZipItem& item : archive.Items()) {
    if (!item.IsFolder) ExtractItem(archive, item, folder, host, leftovers);
  }
}

void BM_ExtractToUnzipRatio(benchmark::State& state) {
  testsupport::TempFolder tmp("extract_bench");
  const std::string archive = tmp.Native("bench.zip");
  std::ofstream(archive, std::ios::binary) << BuildArchive(gItems);
  benchsupport::PrivateConfigEnvironment env(tmp.path() / "config");
  double ours = 0, theirs = 0;
  std::vector<double> ratios;
  int round = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const fs::path mine = tmp.path() / ("ours" + std::to_string(round));
    const fs::path unzipped = tmp.path() / ("unzip" + std::to_string(round));
    fs::create_directories(mine);
    const auto t0 = Clock::now();
    ExtractAll(archive, mine);
    const double ourSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const benchsupport::ChildTimes unzip = benchsupport::RunChild(
        {"/usr/bin/unzip", "-q", archive, "-d", unzipped.string()}, env.get());
    if (!unzip.ok) state.SkipWithError("unzip failed (is it installed? scripts/setup.sh)");
    if (fs::file_size(mine / "data" / ("item" + std::to_string(gItems - 1) + ".bin")) != 1)
      state.SkipWithError("an item is missing");
    ours += ourSeconds;
    theirs += unzip.wallSeconds;
    ratios.push_back(ourSeconds / std::max(1e-9, unzip.wallSeconds));
    state.PauseTiming();
    fs::remove_all(mine);
    fs::remove_all(unzipped);
    state.ResumeTiming();
    ++round;
  }
  state.counters["items"] = gItems;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
  }
}
BENCHMARK(BM_ExtractToUnzipRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--items=", 8) == 0) {
      gItems = std::max(1, std::atoi(argv[i] + 8));
    } else {
      rest.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
