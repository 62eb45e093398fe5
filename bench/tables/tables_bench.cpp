// A table of 100,000 records (an integer key, a text, a float): a full scan through the
// table engine and key searches through GotoKey, each beside the same work done plainly on
// the file's bytes (one read of the file, then a walk or a bisection over the records).
// Each round times both on the thread's processor time, taking turns at going first; the
// counter "ratio" is the median over the rounds of the engine's time over the plain time
// (1.0: as fast as plain code), and the program ends with one line per road.
//
// The table is read three ways: from disk read-only (the engine reads the blocks of records
// it needs and keeps them), from an archive, and writable (all records in memory). Archive
// tables use the default stream flags.
//
// A scan opens the table, walks it and closes it in every round, as the plain scan reads
// the file in every round: a table kept open would walk blocks it kept from the rounds
// before, against a plain reader that reads the file anew. The scan "in memory" row compares
// just the walks instead: the engine on the blocks it kept, the plain code on bytes it read
// once.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/archives/baggage.h"
#include "framework/tables/table.h"
#include "framework/tables/table_writer.h"
#include "tests/framework/archives/bag_writer.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kSearches = 20000;
constexpr int kKeyStep = 3;  // keys 0, 3, 6, ...: every other probe misses

struct Fixture {
  std::filesystem::path folder;
  std::string mainBytes;
  int recordSize = 0;
  int dataOffset = 0;
  std::vector<int32_t> probes;
};

Fixture* gFixture = nullptr;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The medians of one benchmark's rounds, kept for the summary at the end.
struct Summary {
  std::string road;
  double engine = 0;
  double plain = 0;
  double ratio = 0;
};
std::vector<Summary> gSummaries;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Runs the plain work and the engine's in turns, each round on the thread's processor time;
// Same(plain result, engine result) checks that both did the same work.
template <class Plain, class Engine>
void RunRounds(benchmark::State& state, const std::string& road, Plain plain, Engine engine) {
  std::vector<double> plainTimes, engineTimes, ratios;
  bool plainFirst = true;
  for (auto _ : state) {
    double times[2] = {};
    decltype(plain()) results[2] = {};
    for (int step = 0; step < 2; ++step) {
      const bool runPlain = (step == 0) == plainFirst;
      const double c0 = ThreadCpuSeconds();
      results[runPlain ? 0 : 1] = runPlain ? plain() : engine();
      times[runPlain ? 0 : 1] = ThreadCpuSeconds() - c0;
    }
    plainFirst = !plainFirst;
    if (results[0] != results[1]) state.SkipWithError("the engine and the plain code differ");
    plainTimes.push_back(times[0]);
    engineTimes.push_back(times[1]);
    ratios.push_back(times[1] / std::max(1e-9, times[0]));
  }
  Summary s{road, Median(engineTimes), Median(plainTimes), Median(ratios)};
  state.counters["ratio"] = s.ratio;
  state.counters["engine_ms"] = s.engine * 1e3;
  state.counters["plain_ms"] = s.plain * 1e3;
  // The library runs a benchmark more than once while it settles the rounds: the last counts.
  const auto same = [&road](const Summary& kept) { return kept.road == road; };
  const auto kept = std::find_if(gSummaries.begin(), gSummaries.end(), same);
  if (kept != gSummaries.end()) {
    *kept = s;
  } else {
    gSummaries.push_back(s);
  }
}

const char* const kSourceNames[] = {"disk", "archive", "writable"};

// The file's bytes, read at once into memory that is not cleared first.
std::unique_ptr<char[]> ReadWholeFile() {
  const size_t size = gFixture->mainBytes.size();
  auto bytes = std::make_unique_for_overwrite<char[]>(size);
  std::ifstream in(gFixture->folder / "BENCH.ADB", std::ios::binary);
  in.read(bytes.get(), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) std::abort();
  return bytes;
}

// The plain scan: the file read once, each record's integer and float taken from its bytes.
double PlainScan() {
  const std::unique_ptr<char[]> bytes = ReadWholeFile();
  double sum = 0;
  for (int r = 0; r < kRecords; ++r) {
    const char* record = bytes.get() + gFixture->dataOffset + r * gFixture->recordSize;
    int32_t key;
    double value;
    std::memcpy(&key, record, 4);
    std::memcpy(&value, record + 4 + 21, 8);
    sum += key + value;
  }
  return sum;
}

// The plain walk over bytes read before the rounds, beside a table kept open.
std::unique_ptr<char[]> gKeptBytes;

double PlainWalkKept() {
  double sum = 0;
  for (int r = 0; r < kRecords; ++r) {
    const char* record = gKeptBytes.get() + gFixture->dataOffset + r * gFixture->recordSize;
    int32_t key;
    double value;
    std::memcpy(&key, record, 4);
    std::memcpy(&value, record + 4 + 21, 8);
    sum += key + value;
  }
  return sum;
}

double TableScan(TATable& table) {
  TAField* key = table.FieldByName("KEY");
  TAField* value = table.FieldByName("VALUE");
  double sum = 0;
  for (table.First(); !table.Eof(); table.Next()) sum += key->GetAsInteger() + value->GetAsFloat();
  return sum;
}

// The plain search: the file read once, then a bisection over the records' keys.
int PlainSearch() {
  const std::unique_ptr<char[]> bytes = ReadWholeFile();
  int found = 0;
  for (int32_t probe : gFixture->probes) {
    int low = 0, high = kRecords;
    while (low < high) {
      const int mid = low + (high - low) / 2;
      int32_t key;
      std::memcpy(&key, bytes.get() + gFixture->dataOffset + mid * gFixture->recordSize, 4);
      if (key < probe) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    if (low < kRecords) {
      int32_t key;
      std::memcpy(&key, bytes.get() + gFixture->dataOffset + low * gFixture->recordSize, 4);
      found += key == probe;
    }
  }
  return found;
}

int TableSearch(TATable& table) {
  int found = 0;
  for (int32_t probe : gFixture->probes) found += table.GotoKey({TKeyValue::Integer(probe)});
  return found;
}

enum Source { kDisk, kArchive, kWritable };

// The archive set holds the bench archive while a benchmark of the archive road runs, as a
// program opens its archives once and its tables from them many times.
class ArchiveSetOpen {
 public:
  explicit ArchiveSetOpen(Source source) : open_(source == kArchive) {
    if (open_) Baggage().Open(Utf8ToWide((gFixture->folder / "bench.bag").string()));
  }
  ~ArchiveSetOpen() {
    if (open_) Baggage().Clear();
  }
  ArchiveSetOpen(const ArchiveSetOpen&) = delete;
  ArchiveSetOpen& operator=(const ArchiveSetOpen&) = delete;

 private:
  bool open_;
};

void OpenTable(TATable& table, Source source) {
  table.SetTableName(u"BENCH.ADB");
  if (source != kArchive) {
    table.SetDatabaseName(Utf8ToWide(gFixture->folder.string() + "/"));
    if (source == kWritable) {
      table.SetReadOnly(false);
    } else {
      table.SetExternalTable(true);
    }
  }
  table.Open();
}

void BM_ScanRatio(benchmark::State& state) {
  const auto source = static_cast<Source>(state.range(0));
  const ArchiveSetOpen archives(source);
  const auto openScanClose = [source, &state] {
    TATable table;
    OpenTable(table, source);
    if (!table.Active()) state.SkipWithError("table not opened");
    const double sum = TableScan(table);
    table.Close();
    return sum;
  };
  RunRounds(state, std::string("table scan, ") + kSourceNames[source], PlainScan, openScanClose);
}

void BM_ScanInMemoryRatio(benchmark::State& state) {
  gKeptBytes = ReadWholeFile();
  TATable table;
  OpenTable(table, kDisk);
  if (!table.Active()) state.SkipWithError("table not opened");
  TableScan(table);  // the engine keeps the blocks it read
  RunRounds(state, "table scan, in memory", PlainWalkKept, [&table] { return TableScan(table); });
}

void BM_SearchRatio(benchmark::State& state) {
  const auto source = static_cast<Source>(state.range(0));
  const ArchiveSetOpen archives(source);
  TATable table;
  OpenTable(table, source);
  if (!table.Active()) state.SkipWithError("table not opened");
  RunRounds(state, std::string("table key search, ") + kSourceNames[source], PlainSearch,
            [&table] { return TableSearch(table); });
  table.Close();
}

BENCHMARK(BM_ScanRatio)
    ->ArgName("disk_archive_writable")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanInMemoryRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRatio)
    ->ArgName("disk_archive_writable")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Fixture fixture;
  const char* root = std::getenv("WF_TEST_TMP");
  fixture.folder = std::filesystem::path(root != nullptr && *root != '\0'
                                             ? root
                                             : std::filesystem::temp_directory_path().string()) /
                   ("tables_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(fixture.folder);

  tabletest::Table t;
  t.fields = {{3, 4, "KEY"}, {1, 21, "NAME"}, {6, 8, "VALUE"}};
  t.keyFields = 1;
  t.rows.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    t.rows.push_back({tabletest::I(i * kKeyStep), tabletest::S("record " + std::to_string(i)),
                      tabletest::D(i * 0.5)});
  }
  fixture.mainBytes = t.Main();
  fixture.recordSize = t.RecordSize();
  fixture.dataOffset = 19 + 46 * 3;
  tabletest::WriteFile((fixture.folder / "BENCH.ADB").string(), fixture.mainBytes);
  bagtest::WriteBytes((fixture.folder / "bench.bag").string(),
                      bagtest::BuildArchive({{"BENCH.ADB", fixture.mainBytes}}, {}));
  uint32_t seed = 12345;
  for (int i = 0; i < kSearches; ++i) {
    seed = seed * 1103515245u + 12345u;
    fixture.probes.push_back(static_cast<int32_t>((seed >> 8) % (kRecords * kKeyStep)));
  }
  gFixture = &fixture;

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const Summary& s : gSummaries) {
    std::printf("%s: engine %.3f ms, plain %.3f ms, ratio %.2f (CPU, median of rounds)\n",
                s.road.c_str(), s.engine * 1e3, s.plain * 1e3, s.ratio);
  }
  std::filesystem::remove_all(fixture.folder);
  return 0;
}
