// Unpacking an archive of many small items into one folder, as the launcher's update does
// (the target walked once, the current-check, then the items extracted), against `unzip`
// on the same archive, run in turn in the same rounds, at 1,000, 10,000 and 50,000 items.
// Two ways: "one_by_one" as the program's archive (each item named in place as it is
// whole), "all_together" as a data archive (every item staged, then all renamed into place
// together). The counter "ratio" is our time over unzip's (target: at most 2),
// "ratio_median" the median of the rounds' own ratios, which a burst of load on a shared
// machine moves less. A third shape, "folders", puts each item in a folder of its own
// (1,000 and 5,000 folders, all together): more folders than the update holds at once.
//
// Options of our own (before the benchmark library's): --items=N (one count instead).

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
#include "platform/files/folderbelow.h"
#include "platform/rtl/streams.h"
#include "platform/win/volumes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

int gItems = 0;  // 0: the three counts

class QuietHost : public TExtractHost {
 public:
  void Log(const AnsiString&) override {}
  void ItemProgress(int) override {}
  bool AbortRequested() override { return false; }
};

// Item i's name: in one folder, or in a folder of its own.
std::string ItemName(int I, bool FolderEach) {
  return FolderEach ? "d" + std::to_string(I) + "/item.bin"
                    : "data/item" + std::to_string(I) + ".bin";
}

std::string BuildArchive(int Items, bool FolderEach) {
  std::vector<TPackItem> items;
  items.reserve(static_cast<size_t>(Items));
  for (int i = 0; i < Items; ++i)
    items.push_back({ItemName(i, FolderEach), std::string(1, 'a' + i % 26), 1700000000});
  return BuildZipArchive(items);
}

// What the update does with an archive whose items are all new.
void ExtractAll(const std::string& Archive, const fs::path& Target, bool Together) {
  TFileStream stream(win::WindowsFileName(Archive), fmOpenRead);
  TZipArchive archive(stream, u"bench.zip");
  QuietHost host;
  const WideString folder = win::WindowsFileName(Target.string()) + u"\\";
  win::FoldersBelow tree(Target.string(), true);
  if (ArchiveIsCurrent(archive, tree, folder, host)) return;
  if (Together) {
    ExtractAllItems(archive, tree, folder, host);
  } else {
    TLeftoverTemporaries leftovers;
    for (const TZipItem& item : archive.Items()) {
      if (!item.IsFolder) ExtractItem(archive, item, tree, folder, host, leftovers);
    }
  }
  tree.Keep();
}

void BM_ExtractToUnzipRatio(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const bool together = state.range(1) != 0;
  const bool folderEach = state.range(2) != 0;
  state.SetLabel(folderEach ? "folders" : together ? "all_together" : "one_by_one");
  testsupport::TempFolder tmp("extract_bench");
  const std::string archive = tmp.Native("bench.zip");
  std::ofstream(archive, std::ios::binary) << BuildArchive(items, folderEach);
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
    ExtractAll(archive, mine, together);
    const double ourSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const benchsupport::ChildTimes unzip = benchsupport::RunChild(
        {"/usr/bin/unzip", "-q", archive, "-d", unzipped.string()}, env.get());
    if (!unzip.ok) state.SkipWithError("unzip failed (is it installed? scripts/setup.sh)");
    if (fs::file_size(mine / ItemName(items - 1, folderEach)) != 1)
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
  state.counters["items"] = items;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
  }
}
void Counts(benchmark::internal::Benchmark* b) {
  for (const int together : {0, 1}) {
    if (gItems > 0) {
      b->Args({gItems, together, 0});
      continue;
    }
    for (const int items : {1000, 10000, 50000}) b->Args({items, together, 0});
  }
  if (gItems > 0) {
    b->Args({gItems, 1, 1});
    return;
  }
  for (const int folders : {1000, 5000}) b->Args({folders, 1, 1});
}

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
  benchmark::RegisterBenchmark("BM_ExtractToUnzipRatio", BM_ExtractToUnzipRatio)
      ->Apply(Counts)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
