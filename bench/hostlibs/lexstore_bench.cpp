// The dictionary engine against plain SQLite doing the same work on the same schema with
// prepared statements, the engine's durability (write-ahead log, full synchronisation) and
// SQLite's own page cache, as one would set it up by hand, at 10k and 100k headwords, and at 1M
// when WF_BENCH_LARGE=1 is set (it takes a few minutes and about 1 GB of disk and memory):
//   Load   - headwords with their lemma index and source parts, one transaction;
//   Walk   - every headword in order: the engine from the first through
//            DictGetNextLemmaIndexes, the baseline one ordered scan;
//   Lookup - exact look-ups (with the index text) of up to 100k random headwords;
//   FreshWalk, FreshLookup - the same once on a connection opened for it, as a command
//            does: the file in the system's cache, the page cache of the connection empty.
// At the end a table gives CPU microseconds per entry, the engine/baseline ratios and
// the file size per entry of both.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexcollation.h"
#include "platform/hostlibs/lexstore/lexspelling.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

constexpr int kMaxLookups = 100000;

struct Entry {
  std::string headword;
  std::string index;
  std::string source;  // key, TAB, records
};

// The first n entries of one fixed random list (headwords unique by their number).
const std::vector<Entry>& Entries(int n) {
  static std::map<int, std::vector<Entry>> lists;
  auto& list = lists[n];
  if (!list.empty()) return list;
  std::mt19937 rng(42);
  const char* letters = "abcdefghijklmnopqrstuvwxyz\xE4\xF6\xFC\xDF";
  list.reserve(n);
  for (int i = 0; i < n; ++i) {
    std::string w;
    const int len = 4 + static_cast<int>(rng() % 8);
    for (int k = 0; k < len; ++k) w += letters[rng() % 30];
    if (i % 3 == 0) w[0] = static_cast<char>(w[0] >= 'a' && w[0] <= 'z' ? w[0] - 32 : w[0]);
    w += std::to_string(i);
    const std::string num = std::to_string(100 + i);
    Entry e;
    e.headword = w;
    e.index = w + "\x01" + num;
    e.source = w + "\t" + num + "\x01['" + w + "']\x01" + "3\x01\x01" +
               "feat\x01n\x01\x01\x01sg\x01" + "1\x01" + w;
    list.push_back(std::move(e));
  }
  return list;
}

std::vector<int> RandomOrder(int n) {
  std::vector<int> order(std::min(n, kMaxLookups));
  std::mt19937 rng(7);
  for (int& i : order) i = static_cast<int>(rng() % n);
  return order;
}

const std::string& Folder() {
  static const std::string folder = [] {
    auto f =
        std::filesystem::temp_directory_path() / ("lexstore-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    return f.string();
  }();
  return folder;
}

void RemoveFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-locks"}) std::filesystem::remove(path + suffix);
}

// Per benchmark name: seconds per entry, and file bytes per entry.
std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}
std::map<std::string, double>& BytesPerEntry() {
  static std::map<std::string, double> bytes;
  return bytes;
}

void Fail(benchmark::State& state, const char* what) {
  state.SkipWithError(what);
  std::fprintf(stderr, "benchmark failed: %s\n", what);
}

// --- The engine -------------------------------------------------------------------------

std::string EnginePath(int n) { return Folder() + "/engine-" + std::to_string(n) + ".lxd"; }

struct EngineSession {
  long h = 0;
  EngineSession(const std::string& path, bool fresh) {
    LexCreateSession(&h);
    if (fresh) {
      RemoveFiles(path);
      DictCreateDB(h, path.c_str(), GetWhichDB());
    }
    ok = LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE) == 0;
  }
  ~EngineSession() { LexCloseSession(h); }
  bool ok = false;
};

bool EngineLoad(const std::string& path, const std::vector<Entry>& entries,
                benchmark::State* state) {
  EngineSession s(path, true);
  if (state != nullptr) state->ResumeTiming();
  bool ok = s.ok && DictBeginTransaction(s.h, 0) == 0;
  for (const Entry& e : entries) {
    ok = ok && DictUpdateLemmaIndexes(s.h, 0, e.headword.c_str(), e.index.c_str()) == 0 &&
         DictUpdateSourcePartsChar(s.h, 0, e.source.c_str()) == 0;
  }
  ok = ok && DictEndTransaction(s.h, 0) == 0;
  if (state != nullptr) state->PauseTiming();
  DictCloseOpenUserDict(s.h);
  return ok;
}

// Files the load benchmarks left, by size, for the walks and look-ups.
std::map<int, bool>& EngineMade() {
  static std::map<int, bool> made;
  return made;
}
std::map<int, bool>& PlainMade() {
  static std::map<int, bool> made;
  return made;
}

void EnsureEngineFile(int n) {
  if (!EngineMade()[n]) EngineMade()[n] = EngineLoad(EnginePath(n), Entries(n), nullptr);
}

void BM_Engine_Load(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& entries = Entries(n);
  for (auto _ : state) {
    state.PauseTiming();
    EngineMade()[n] = EngineLoad(EnginePath(n), entries, &state);
    if (!EngineMade()[n]) Fail(state, "engine load");
    state.ResumeTiming();
  }
  BytesPerEntry()["Engine/Load/" + std::to_string(n)] =
      double(std::filesystem::file_size(EnginePath(n))) / n;
}

// One walk from the first headword; the number of headwords it saw.
int EngineWalkOnce(long h) {
  char hw[LEX_MAX_HEADWORD];
  char index[LEX_MAX_INDEX];
  int count = 0;
  if (DictGetLemmaIndexes(h, 0, "", LEX_MODE_AT_OR_AFTER, index, hw) == 0) ++count;
  while (DictGetNextLemmaIndexes(h, 0, index, hw) == 0) ++count;
  return count;
}

bool EngineLookupOnce(long h, const std::vector<Entry>& entries, const std::vector<int>& order) {
  char hw[LEX_MAX_HEADWORD];
  char index[LEX_MAX_INDEX];
  for (const int i : order)
    if (DictGetLemmaIndexes(h, 0, entries[i].headword.c_str(), LEX_MODE_EXACT, index, hw) != 0)
      return false;
  return true;
}

void BM_Engine_Walk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsureEngineFile(n);
  EngineSession s(EnginePath(n), false);
  int count = EngineWalkOnce(s.h);  // fills the page cache, untimed
  for (auto _ : state) count = EngineWalkOnce(s.h);
  if (count != n) Fail(state, "engine walk count");
}

// As a command that lists the dictionary: one walk on a session opened for it (the file in
// the system's cache, the engine's own cache empty). Opening and closing are not timed.
void BM_Engine_FreshWalk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsureEngineFile(n);
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      EngineSession s(EnginePath(n), false);
      state.ResumeTiming();
      count = EngineWalkOnce(s.h);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  if (count != n) Fail(state, "engine walk count");
}

void BM_Engine_Lookup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsureEngineFile(n);
  EngineSession s(EnginePath(n), false);
  const auto& entries = Entries(n);
  const auto order = RandomOrder(n);
  for (const Entry& e : entries) DoesLemmaExist(s.h, 0, e.headword.c_str());  // warm cache
  for (auto _ : state)
    if (!EngineLookupOnce(s.h, entries, order)) Fail(state, "engine lookup");
}

void BM_Engine_FreshLookup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsureEngineFile(n);
  const auto& entries = Entries(n);
  const auto order = RandomOrder(n);
  for (auto _ : state) {
    state.PauseTiming();
    {
      EngineSession s(EnginePath(n), false);
      state.ResumeTiming();
      if (!EngineLookupOnce(s.h, entries, order)) Fail(state, "engine lookup");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

// As a command that saves one entry: a session opened on the file, one headword's row
// written again in a transaction of its own. Opening and closing are not timed.
void BM_Engine_FreshWrite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsureEngineFile(n);
  const Entry& entry = Entries(n)[static_cast<std::size_t>(n / 2)];
  for (auto _ : state) {
    state.PauseTiming();
    {
      EngineSession s(EnginePath(n), false);
      state.ResumeTiming();
      const bool ok =
          DictBeginTransaction(s.h, 0) == 0 &&
          DictUpdateLemmaIndexes(s.h, 0, entry.headword.c_str(), entry.index.c_str()) == 0 &&
          DictEndTransaction(s.h, 0) == 0;
      state.PauseTiming();
      if (!ok) Fail(state, "engine write");
    }
    state.ResumeTiming();
  }
}

// --- Plain SQLite -----------------------------------------------------------------------

int Collate(void*, int la, const void* a, int lb, const void* b) {
  return lexstore::CollateHeadwords(static_cast<const unsigned char*>(a), la,
                                    static_cast<const unsigned char*>(b), lb);
}

std::string PlainPath(int n) { return Folder() + "/plain-" + std::to_string(n) + ".db"; }

struct Plain {
  sqlite3* db = nullptr;
  Plain(const std::string& path, bool fresh) {
    if (fresh) RemoveFiles(path);
    sqlite3_open_v2(path.c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr, Collate);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (fresh)
      sqlite3_exec(
          db,
          "CREATE TABLE lemma(headword TEXT PRIMARY KEY COLLATE LEXCOLL, idx BLOB NOT NULL)"
          " WITHOUT ROWID;"
          "CREATE TABLE source(key BLOB PRIMARY KEY, parts BLOB NOT NULL) WITHOUT ROWID;",
          nullptr, nullptr, nullptr);
    // The engine keeps every headword's spelling key for "did you mean" in the same
    // transaction: the same job keeps the same table.
    if (fresh) sqlite3_exec(db, lexstore::kSpellingSchema, nullptr, nullptr, nullptr);
  }
  ~Plain() { sqlite3_close(db); }
  sqlite3_stmt* Prepare(const char* sql) const {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    return st;
  }
};

bool PlainLoad(const std::string& path, const std::vector<Entry>& entries,
               benchmark::State* state) {
  Plain d(path, true);
  if (state != nullptr) state->ResumeTiming();
  sqlite3_stmt* lemma = d.Prepare("INSERT OR REPLACE INTO lemma(headword, idx) VALUES(?, ?)");
  sqlite3_stmt* source = d.Prepare("INSERT OR REPLACE INTO source(key, parts) VALUES(?, ?)");
  sqlite3_stmt* spelling =
      d.Prepare("INSERT OR IGNORE INTO spelling(len, key, headword) VALUES(?, ?, ?)");
  bool ok = sqlite3_exec(d.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const Entry& e : entries) {
    sqlite3_bind_text(lemma, 1, e.headword.data(), int(e.headword.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(lemma, 2, e.index.data(), int(e.index.size()), SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(lemma) == SQLITE_DONE;
    sqlite3_reset(lemma);
    const std::string key = lexstore::SpellingKey(e.headword);
    sqlite3_bind_int64(spelling, 1, static_cast<sqlite3_int64>(key.size()));
    sqlite3_bind_blob(spelling, 2, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(spelling, 3, e.headword.data(), int(e.headword.size()), SQLITE_STATIC);
    ok = ok && sqlite3_step(spelling) == SQLITE_DONE;
    sqlite3_reset(spelling);
    const size_t tab = e.source.find('\t');
    sqlite3_bind_blob(source, 1, e.source.data(), int(tab), SQLITE_TRANSIENT);
    sqlite3_bind_blob(source, 2, e.source.data() + tab + 1, int(e.source.size() - tab - 1),
                      SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(source) == SQLITE_DONE;
    sqlite3_reset(source);
  }
  ok = ok && sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_finalize(lemma);
  sqlite3_finalize(source);
  sqlite3_finalize(spelling);
  if (state != nullptr) state->PauseTiming();
  sqlite3_wal_checkpoint_v2(d.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return ok;
}

void EnsurePlainFile(int n) {
  if (!PlainMade()[n]) PlainMade()[n] = PlainLoad(PlainPath(n), Entries(n), nullptr);
}

void BM_Plain_Load(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& entries = Entries(n);
  for (auto _ : state) {
    state.PauseTiming();
    PlainMade()[n] = PlainLoad(PlainPath(n), entries, &state);
    if (!PlainMade()[n]) Fail(state, "plain load");
    state.ResumeTiming();
  }
  BytesPerEntry()["Plain/Load/" + std::to_string(n)] =
      double(std::filesystem::file_size(PlainPath(n))) / n;
}

int PlainWalkOnce(sqlite3_stmt* scan) {
  char hw[LEX_MAX_HEADWORD];
  char index[LEX_MAX_INDEX];
  int count = 0;
  while (sqlite3_step(scan) == SQLITE_ROW) {
    const int hn = sqlite3_column_bytes(scan, 0);
    std::memcpy(hw, sqlite3_column_blob(scan, 0), hn);
    hw[hn] = 0;
    const int in = sqlite3_column_bytes(scan, 1);
    std::memcpy(index, sqlite3_column_blob(scan, 1), in);
    index[in] = 0;
    ++count;
  }
  sqlite3_reset(scan);
  benchmark::DoNotOptimize(hw);
  benchmark::DoNotOptimize(index);
  return count;
}

constexpr const char* kPlainScan = "SELECT headword, idx FROM lemma ORDER BY headword";
constexpr const char* kPlainFind = "SELECT headword, idx FROM lemma WHERE headword = ?";

bool PlainLookupOnce(sqlite3_stmt* st, const std::vector<Entry>& entries,
                     const std::vector<int>& order) {
  char hw[LEX_MAX_HEADWORD];
  char index[LEX_MAX_INDEX];
  for (const int i : order) {
    const std::string& w = entries[i].headword;
    sqlite3_bind_text(st, 1, w.data(), int(w.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_ROW) return false;
    const int hn = sqlite3_column_bytes(st, 0);
    std::memcpy(hw, sqlite3_column_blob(st, 0), hn);
    hw[hn] = 0;
    const int in = sqlite3_column_bytes(st, 1);
    std::memcpy(index, sqlite3_column_blob(st, 1), in);
    index[in] = 0;
    sqlite3_reset(st);
  }
  benchmark::DoNotOptimize(index);
  return true;
}

void BM_Plain_Walk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsurePlainFile(n);
  Plain d(PlainPath(n), false);
  sqlite3_stmt* scan = d.Prepare(kPlainScan);
  int count = PlainWalkOnce(scan);  // fills the page cache, untimed
  for (auto _ : state) count = PlainWalkOnce(scan);
  sqlite3_finalize(scan);
  if (count != n) Fail(state, "plain walk count");
}

void BM_Plain_FreshWalk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsurePlainFile(n);
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Plain d(PlainPath(n), false);
      sqlite3_stmt* scan = d.Prepare(kPlainScan);
      state.ResumeTiming();
      count = PlainWalkOnce(scan);
      state.PauseTiming();
      sqlite3_finalize(scan);
    }
    state.ResumeTiming();
  }
  if (count != n) Fail(state, "plain walk count");
}

void BM_Plain_Lookup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsurePlainFile(n);
  Plain d(PlainPath(n), false);
  sqlite3_stmt* st = d.Prepare(kPlainFind);
  const auto& entries = Entries(n);
  const auto order = RandomOrder(n);
  for (const Entry& e : entries) {  // fills the page cache, untimed
    sqlite3_bind_text(st, 1, e.headword.data(), int(e.headword.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  for (auto _ : state)
    if (!PlainLookupOnce(st, entries, order)) Fail(state, "plain lookup");
  sqlite3_finalize(st);
}

void BM_Plain_FreshLookup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsurePlainFile(n);
  const auto& entries = Entries(n);
  const auto order = RandomOrder(n);
  for (auto _ : state) {
    state.PauseTiming();
    {
      Plain d(PlainPath(n), false);
      sqlite3_stmt* st = d.Prepare(kPlainFind);
      state.ResumeTiming();
      if (!PlainLookupOnce(st, entries, order)) Fail(state, "plain lookup");
      state.PauseTiming();
      sqlite3_finalize(st);
    }
    state.ResumeTiming();
  }
}

// Records CPU seconds per entry of each run for the ratio table: the machines these run on
// are shared, and wall time follows the other load more than the code.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred) {
        const double perIteration = r.cpu_accumulated_time / double(r.iterations);
        const auto items = r.counters.find("entries");
        Seconds()[r.run_name.function_name + "/" + r.run_name.args] =
            perIteration / (items != r.counters.end() ? double(items->second) : 1.0);
      }
    ConsoleReporter::ReportRuns(runs);
  }
};

using BenchFn = void (*)(benchmark::State&);

void Register(const char* name, BenchFn fn, int n, int entriesPerIteration) {
  auto* b = benchmark::RegisterBenchmark(name, [fn, entriesPerIteration](benchmark::State& s) {
    fn(s);
    s.counters["entries"] = entriesPerIteration;
  });
  b->Arg(n)->Unit(benchmark::kMillisecond);
  // Loads make a fresh file each time; a few iterations suffice for a steady figure.
  if (std::strstr(name, "Load") != nullptr)
    b->Iterations(n >= 1000000 ? 1 : n >= 100000 ? 2 : 5);
  else
    b->MinTime(n >= 1000000 ? 2.0 : 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes{10000, 100000};
  const char* large = std::getenv("WF_BENCH_LARGE");
  if (large != nullptr && std::strcmp(large, "1") == 0) sizes.push_back(1000000);
  for (const int n : sizes) {
    const int lookups = std::min(n, kMaxLookups);
    Register("Plain/Load", BM_Plain_Load, n, n);
    Register("Engine/Load", BM_Engine_Load, n, n);
    Register("Plain/Walk", BM_Plain_Walk, n, n);
    Register("Engine/Walk", BM_Engine_Walk, n, n);
    Register("Plain/Lookup", BM_Plain_Lookup, n, lookups);
    Register("Engine/Lookup", BM_Engine_Lookup, n, lookups);
    Register("Plain/FreshWalk", BM_Plain_FreshWalk, n, n);
    Register("Engine/FreshWalk", BM_Engine_FreshWalk, n, n);
    Register("Plain/FreshLookup", BM_Plain_FreshLookup, n, lookups);
    Register("Engine/FreshLookup", BM_Engine_FreshLookup, n, lookups);
    Register("Engine/FreshWrite", BM_Engine_FreshWrite, n, 1);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-11s %9s %14s %14s %8s %14s %14s\n", "measure", "entries", "engine us/e",
              "plain us/e", "ratio", "engine B/e", "plain B/e");
  for (const int n : sizes)
    for (const char* what : {"Load", "Walk", "Lookup", "FreshWalk", "FreshLookup"}) {
      const std::string suffix = std::string(what) + "/" + std::to_string(n);
      const auto engine = Seconds().find("Engine/" + suffix);
      const auto plain = Seconds().find("Plain/" + suffix);
      if (engine == Seconds().end() || plain == Seconds().end() || plain->second <= 0) continue;
      std::printf("%-11s %9d %14.3f %14.3f %8.2f", what, n, engine->second * 1e6,
                  plain->second * 1e6, engine->second / plain->second);
      if (std::strcmp(what, "Load") == 0)
        std::printf(" %14.1f %14.1f", BytesPerEntry()["Engine/" + suffix],
                    BytesPerEntry()["Plain/" + suffix]);
      std::printf("\n");
    }
  std::filesystem::remove_all(Folder());
  benchmark::Shutdown();
  return 0;
}
