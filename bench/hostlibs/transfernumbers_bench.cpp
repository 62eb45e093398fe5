// The highest transfer number a dictionary's translations carry is found by reading every
// transfer text once per open, before the first part numbers are handed out. Measured at
// 10k and 100k transfer texts of two records each:
//   Open     - opening the dictionary for writing (what every session pays): the baseline;
//   Highest  - the first LexGetHighestTransferNumber after opening, which reads every text;
//   Plain    - plain SQLite reading every transfer text without looking into it.
// The table at the end gives milliseconds per run and Highest/Open, Highest/Plain.
//
// Reading one entry's translations, as a look-up does, at 60k and 1M transfer texts:
//   ReadCold       - a new session reads one transfer text (opening included): the baseline;
//   CheckedCold    - the same, then asks whether another record carries one of its numbers;
//   ReadAfter      - an open session reads one text after another session committed a
//                    change of another text: the baseline;
//   CheckedAfter   - the same, with the question.
// The second table gives processor microseconds per read (the reading thread's, the other
// session's commit left out) and Checked/Read, cold and after a commit.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// The processor time this thread used: a loaded machine's waits do not count, nor the other
// session's commit.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The numbers of one stored text, as a reader hands them over.
std::vector<int> NumbersOf(const char* text) {
  std::vector<int> numbers;
  for (const char* at = text; *at != '\0';) {
    const char* end = std::strchr(at, '\x02');
    if (end == nullptr) end = at + std::strlen(at);
    const std::string record(at, end);
    std::size_t field = 0;
    for (int f = 0; f < 9 && field != std::string::npos; ++f) {
      field = record.find('\x01', field);
      if (field != std::string::npos) ++field;
    }
    if (field != std::string::npos) numbers.push_back(std::atoi(record.c_str() + field));
    at = *end == '\0' ? end : end + 1;
  }
  return numbers;
}

// Reads the text of one source part in the middle of the dictionary and, when checked,
// asks the question; false when either fails or the numbers read as shared.
bool ReadOne(long h, int n, bool checked, std::vector<char>& buffer) {
  const int part = 100 + n / 2;
  if (DictGetTransferPartsChar(h, 0, part, buffer.data()) != 0) return false;
  if (!checked) return buffer[0] != '\0';
  const std::vector<int> numbers = NumbersOf(buffer.data());
  int shared = 1;
  return !numbers.empty() &&
         LexTransferNumbersShared(h, 0, part, numbers.data(), static_cast<int>(numbers.size()),
                                  &shared) == 0 &&
         shared == 0;
}

void Cold(benchmark::State& state, bool checked) {
  const int n = static_cast<int>(state.range(0));
  if (!Make(n)) state.SkipWithError("make");
  std::vector<char> buffer(LEX_MAX_TRANSFER_PARTS + 1);
  double seconds = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    long h = 0;
    LexCreateSession(&h);
    if (LexAttachDictionary(h, 0, Path(n).c_str(), LEX_OPEN_WRITE) != 0 ||
        !ReadOne(h, n, checked, buffer))
      state.SkipWithError("read");
    LexCloseSession(h);
    seconds += ThreadSeconds() - start;
  }
  Keep(state, checked ? "CheckedCold" : "ReadCold", seconds);
}

void After(benchmark::State& state, bool checked) {
  const int n = static_cast<int>(state.range(0));
  if (!Make(n)) state.SkipWithError("make");
  std::vector<char> buffer(LEX_MAX_TRANSFER_PARTS + 1);
  long reader = 0;
  long writer = 0;
  LexCreateSession(&reader);
  LexCreateSession(&writer);
  if (LexAttachDictionary(reader, 0, Path(n).c_str(), LEX_OPEN_WRITE) != 0 ||
      LexAttachDictionary(writer, 0, Path(n).c_str(), LEX_OPEN_WRITE) != 0 ||
      !ReadOne(reader, n, checked, buffer))
    state.SkipWithError("open");
  // The other session stores the first text again, a number of its own changed each time.
  int round = 0;
  double seconds = 0;
  for (auto _ : state) {
    const std::string text = "100\t" + Record("['Baum0'|m]", 100) + "\x02" +
                             Record("'Holz" + std::to_string(round++ % 2) + "'", 101);
    if (DictUpdateTransferPartsChar(writer, 0, text.c_str()) != 0) state.SkipWithError("write");
    const double start = ThreadSeconds();
    if (!ReadOne(reader, n, checked, buffer)) state.SkipWithError("read");
    seconds += ThreadSeconds() - start;
  }
  LexCloseSession(writer);
  LexCloseSession(reader);
  Keep(state, checked ? "CheckedAfter" : "ReadAfter", seconds);
}

void BM_ReadCold(benchmark::State& state) { Cold(state, false); }
void BM_CheckedCold(benchmark::State& state) { Cold(state, true); }
void BM_ReadAfter(benchmark::State& state) { After(state, false); }
void BM_CheckedAfter(benchmark::State& state) { After(state, true); }

constexpr int kLookSizes[] = {60000, 1000000};

BENCHMARK(BM_Open)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Highest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCold)->Arg(kLookSizes[0])->Arg(kLookSizes[1])->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckedCold)->Arg(kLookSizes[0])->Arg(kLookSizes[1])->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAfter)->Arg(kLookSizes[0])->Arg(kLookSizes[1])->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckedAfter)->Arg(kLookSizes[0])->Arg(kLookSizes[1])->Unit(benchmark::kMicrosecond);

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
  std::printf("\n%9s %12s %14s %12s %13s %15s %15s\n", "texts", "read cold us", "checked cold us",
              "read after us", "checked after us", "checked/read cold", "checked/read after");
  for (const int n : kLookSizes) {
    const std::string s = std::to_string(n);
    const double readCold = Seconds()["ReadCold/" + s];
    const double checkedCold = Seconds()["CheckedCold/" + s];
    const double readAfter = Seconds()["ReadAfter/" + s];
    const double checkedAfter = Seconds()["CheckedAfter/" + s];
    if (readCold <= 0 || readAfter <= 0) continue;
    std::printf("%9d %12.1f %14.1f %12.1f %13.1f %15.2f %15.2f\n", n, readCold * 1e6,
                checkedCold * 1e6, readAfter * 1e6, checkedAfter * 1e6, checkedCold / readCold,
                checkedAfter / readAfter);
  }
  std::filesystem::remove_all(std::filesystem::path(Path(0)).parent_path());
  return 0;
}
