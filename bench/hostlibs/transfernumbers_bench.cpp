// The highest transfer number a dictionary's translations carry is found by reading every
// transfer text once per open, before the first part numbers are handed out. Measured at
// 10k and 100k transfer texts of two records each:
//   Open     - opening the dictionary for writing (what every session pays): the baseline;
//   Highest  - the first LexGetHighestTransferNumber after opening, which reads every text;
//   Plain    - plain SQLite reading every transfer text without looking into it.
// The table at the end gives milliseconds per run and Highest/Open, Highest/Plain.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

std::string Path(int n) {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() /
             ("transfernumbers-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return (folder / ("dict-" + std::to_string(n) + ".lxd")).string();
}

std::string Record(const std::string& target, int number) {
  std::string record = target;
  for (int f = 0; f < 9; ++f) record += '\x01';
  return record + std::to_string(number);
}

// A dictionary of n transfer texts, made once per size.
bool Make(int n) {
  static std::map<int, bool> made;
  if (made.count(n) != 0) return made[n];
  long h = 0;
  LexCreateSession(&h);
  const std::string path = Path(n);
  bool ok = DictCreateDB(h, path.c_str(), GetWhichDB()) == 0 &&
            LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE) == 0 &&
            DictBeginTransaction(h, 0) == 0;
  for (int i = 0; ok && i < n; ++i) {
    const std::string text = std::to_string(100 + i) + "\t" +
                             Record("['Baum" + std::to_string(i) + "'|m]", 2 * i + 100) + "\x02" +
                             Record("'Holz'", 2 * i + 101);
    ok = DictUpdateTransferPartsChar(h, 0, text.c_str()) == 0;
  }
  ok = ok && DictEndTransaction(h, 0) == 0 && DictCloseOpenUserDict(h) == 0;
  LexCloseSession(h);
  return made[n] = ok;
}

std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

void Keep(benchmark::State& state, const char* what, double seconds) {
  Seconds()[std::string(what) + "/" + std::to_string(state.range(0))] =
      seconds / static_cast<double>(state.iterations());
}

void BM_Open(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Make(n)) state.SkipWithError("make");
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    long h = 0;
    LexCreateSession(&h);
    if (LexAttachDictionary(h, 0, Path(n).c_str(), LEX_OPEN_WRITE) != 0)
      state.SkipWithError("open");
    LexCloseSession(h);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Keep(state, "Open", seconds);
}

void BM_Highest(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Make(n)) state.SkipWithError("make");
  double seconds = 0;
  for (auto _ : state) {
    long h = 0;
    LexCreateSession(&h);
    if (LexAttachDictionary(h, 0, Path(n).c_str(), LEX_OPEN_WRITE) != 0)
      state.SkipWithError("open");
    const auto start = std::chrono::steady_clock::now();
    int highest = 0;
    if (LexGetHighestTransferNumber(h, 0, 0, &highest) != 0 || highest != 2 * (n - 1) + 101)
      state.SkipWithError("highest");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    LexCloseSession(h);
  }
  Keep(state, "Highest", seconds);
}

void BM_Plain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Make(n)) state.SkipWithError("make");
  double seconds = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Path(n).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT parts FROM transfer", -1, &st, nullptr);
    long long bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      bytes += sqlite3_column_bytes(st, 0);
      benchmark::DoNotOptimize(sqlite3_column_blob(st, 0));
    }
    sqlite3_finalize(st);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sqlite3_close(db);
    if (bytes == 0) state.SkipWithError("plain");
  }
  Keep(state, "Plain", seconds);
}

BENCHMARK(BM_Open)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Highest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%9s %10s %12s %10s %14s %15s\n", "texts", "open ms", "highest ms", "plain ms",
              "highest/open", "highest/plain");
  for (const int n : {10000, 100000}) {
    const std::string s = std::to_string(n);
    const double open = Seconds()["Open/" + s];
    const double highest = Seconds()["Highest/" + s];
    const double plain = Seconds()["Plain/" + s];
    if (open <= 0 || plain <= 0) continue;
    std::printf("%9d %10.2f %12.2f %10.2f %14.2f %15.2f\n", n, open * 1e3, highest * 1e3,
                plain * 1e3, highest / open, highest / plain);
  }
  std::filesystem::remove_all(std::filesystem::path(Path(0)).parent_path());
  return 0;
}
