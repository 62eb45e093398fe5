// The engine against plain SQLite doing the same statements on the same schema: loading
// 100,000 headwords with their parts in one transaction, walking every headword, and
// looking up 100,000 random headwords. At the end the engine/baseline ratios are printed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexcollation.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

constexpr int kWords = 100000;

struct Entry {
  std::string headword;
  std::string index;
  std::string source;    // key, TAB, records
  std::string transfer;  // number, TAB, records
};

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> list;
    std::mt19937 rng(42);
    const char* letters = "abcdefghijklmnopqrstuvwxyz\xE4\xF6\xFC\xDF";
    for (int i = 0; i < kWords; ++i) {
      std::string w;
      const int len = 4 + static_cast<int>(rng() % 8);
      for (int k = 0; k < len; ++k) w += letters[rng() % 30];
      if (i % 3 == 0) w[0] = static_cast<char>(w[0] >= 'a' && w[0] <= 'z' ? w[0] - 32 : w[0]);
      w += std::to_string(i);
      const std::string num = std::to_string(100 + i);
      Entry e;
      e.headword = w;
      e.index = w + "\x01" + num;
      e.source = w + "\t" + num + "\x01['" + w +
                 "']\x01"
                 "3\x01\x01"
                 "feat\x01n\x01\x01\x01sg\x01"
                 "1\x01" +
                 w;
      e.transfer =
          num + "\t['" + w + "x',n|sg]\x01\x01\x01\x01\x01xf(a)\x01sg\x01\x01goals\x01" + num;
      list.push_back(std::move(e));
    }
    return list;
  }();
  return entries;
}

std::vector<int> RandomOrder() {
  std::vector<int> order(kWords);
  std::mt19937 rng(7);
  for (int& i : order) i = static_cast<int>(rng() % kWords);
  return order;
}

std::string Folder() {
  static const std::string folder = [] {
    auto f =
        std::filesystem::temp_directory_path() / ("lexstore-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    return f.string();
  }();
  return folder;
}

std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// --- The engine -------------------------------------------------------------------------

struct EngineDict {
  long h = 0;
  explicit EngineDict(const std::string& path, bool fresh) {
    if (fresh) {
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }
    LexCreateSession(&h);
    if (fresh) DictCreateDB(h, path.c_str(), GetWhichDB());
    LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE);
  }
  ~EngineDict() { LexCloseSession(h); }
};

void EngineLoad(const std::string& path) {
  EngineDict d(path, true);
  DictBeginTransaction(d.h, 0);
  for (const Entry& e : Entries()) {
    DictUpdateLemmaIndexes(d.h, 0, e.headword.c_str(), e.index.c_str());
    DictUpdateSourcePartsChar(d.h, 0, e.source.c_str());
    DictUpdateTransferPartsChar(d.h, 0, e.transfer.c_str());
  }
  if (DictEndTransaction(d.h, 0) != 0) std::abort();
}

std::string EnginePath() { return Folder() + "/engine.lxd"; }

void BM_Engine_Load(benchmark::State& state) {
  for (auto _ : state) EngineLoad(EnginePath());
}

void BM_Engine_WalkNext(benchmark::State& state) {
  EngineDict d(EnginePath(), false);
  int n = 0;
  for (auto _ : state) {
    char hw[LEX_MAX_HEADWORD];
    char index[LEX_MAX_INDEX];
    n = 0;
    if (DictGetLemmaIndexes(d.h, 0, "", LEX_MODE_AT_OR_AFTER, index, hw) == 0) ++n;
    while (DictGetNextLemmaIndexes(d.h, 0, index, hw) == 0) ++n;
  }
  if (n != kWords) state.SkipWithError("walk count");
}

void BM_Engine_LookupExact(benchmark::State& state) {
  EngineDict d(EnginePath(), false);
  const auto order = RandomOrder();
  for (auto _ : state) {
    char hw[LEX_MAX_HEADWORD];
    char index[LEX_MAX_INDEX];
    for (const int i : order)
      if (DictGetLemmaIndexes(d.h, 0, Entries()[i].headword.c_str(), LEX_MODE_EXACT, index, hw) !=
          0)
        state.SkipWithError("lookup");
  }
}

// --- Plain SQLite -----------------------------------------------------------------------

int Collate(void*, int la, const void* a, int lb, const void* b) {
  return lexstore::CollateHeadwords(static_cast<const unsigned char*>(a), la,
                                    static_cast<const unsigned char*>(b), lb);
}

struct PlainDict {
  sqlite3* db = nullptr;
  PlainDict(const std::string& path, bool fresh) {
    if (fresh) {
      for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path + s);
    }
    sqlite3_open(path.c_str(), &db);
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr, Collate);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    if (fresh)
      sqlite3_exec(
          db,
          "CREATE TABLE lemma(headword TEXT PRIMARY KEY COLLATE LEXCOLL, idx BLOB NOT NULL)"
          " WITHOUT ROWID;"
          "CREATE TABLE source(key BLOB PRIMARY KEY, parts BLOB NOT NULL) WITHOUT ROWID;"
          "CREATE TABLE transfer(num INTEGER PRIMARY KEY, parts BLOB NOT NULL);",
          nullptr, nullptr, nullptr);
  }
  ~PlainDict() { sqlite3_close(db); }
  sqlite3_stmt* Prepare(const char* sql) const {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    return st;
  }
};

std::string PlainPath() { return Folder() + "/plain.db"; }

void BM_Plain_Load(benchmark::State& state) {
  for (auto _ : state) {
    PlainDict d(PlainPath(), true);
    sqlite3_stmt* lemma = d.Prepare("INSERT OR REPLACE INTO lemma(headword, idx) VALUES(?, ?)");
    sqlite3_stmt* source = d.Prepare("INSERT OR REPLACE INTO source(key, parts) VALUES(?, ?)");
    sqlite3_stmt* transfer = d.Prepare("INSERT OR REPLACE INTO transfer(num, parts) VALUES(?, ?)");
    sqlite3_exec(d.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const Entry& e : Entries()) {
      sqlite3_bind_text(lemma, 1, e.headword.data(), int(e.headword.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(lemma, 2, e.index.data(), int(e.index.size()), SQLITE_TRANSIENT);
      sqlite3_step(lemma);
      sqlite3_reset(lemma);
      const size_t tab = e.source.find('\t');
      sqlite3_bind_blob(source, 1, e.source.data(), int(tab), SQLITE_TRANSIENT);
      sqlite3_bind_blob(source, 2, e.source.data() + tab + 1, int(e.source.size() - tab - 1),
                        SQLITE_TRANSIENT);
      sqlite3_step(source);
      sqlite3_reset(source);
      const size_t ttab = e.transfer.find('\t');
      sqlite3_bind_int64(transfer, 1, std::stoll(e.transfer.substr(0, ttab)));
      sqlite3_bind_blob(transfer, 2, e.transfer.data() + ttab + 1,
                        int(e.transfer.size() - ttab - 1), SQLITE_TRANSIENT);
      sqlite3_step(transfer);
      sqlite3_reset(transfer);
    }
    sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(lemma);
    sqlite3_finalize(source);
    sqlite3_finalize(transfer);
  }
}

void BM_Plain_WalkNext(benchmark::State& state) {
  PlainDict d(PlainPath(), false);
  sqlite3_stmt* first =
      d.Prepare("SELECT headword, idx FROM lemma WHERE headword >= ? ORDER BY headword LIMIT 1");
  sqlite3_stmt* next =
      d.Prepare("SELECT headword, idx FROM lemma WHERE headword > ? ORDER BY headword LIMIT 1");
  int n = 0;
  for (auto _ : state) {
    std::string cursor;
    n = 0;
    sqlite3_bind_text(first, 1, "", 0, SQLITE_TRANSIENT);
    sqlite3_stmt* st = first;
    while (sqlite3_step(st) == SQLITE_ROW) {
      char hw[LEX_MAX_HEADWORD];
      char index[LEX_MAX_INDEX];
      const int hn = sqlite3_column_bytes(st, 0);
      std::memcpy(hw, sqlite3_column_blob(st, 0), hn);
      hw[hn] = 0;
      const int in = sqlite3_column_bytes(st, 1);
      std::memcpy(index, sqlite3_column_blob(st, 1), in);
      index[in] = 0;
      cursor.assign(hw, hn);
      ++n;
      sqlite3_reset(st);
      st = next;
      sqlite3_bind_text(st, 1, cursor.data(), int(cursor.size()), SQLITE_TRANSIENT);
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(first);
  sqlite3_finalize(next);
  if (n != kWords) state.SkipWithError("walk count");
}

void BM_Plain_LookupExact(benchmark::State& state) {
  PlainDict d(PlainPath(), false);
  sqlite3_stmt* st = d.Prepare("SELECT headword, idx FROM lemma WHERE headword = ?");
  const auto order = RandomOrder();
  for (auto _ : state) {
    for (const int i : order) {
      const std::string& w = Entries()[i].headword;
      sqlite3_bind_text(st, 1, w.data(), int(w.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("lookup");
      char index[LEX_MAX_INDEX];
      const int in = sqlite3_column_bytes(st, 1);
      std::memcpy(index, sqlite3_column_blob(st, 1), in);
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
}

// Records each benchmark's mean wall time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        Seconds()[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(BM_Plain_Load)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Load)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain_WalkNext)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Engine_WalkNext)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Plain_LookupExact)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Engine_LookupExact)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* what : {"Load", "WalkNext", "LookupExact"}) {
    const auto engine = Seconds().find(std::string("BM_Engine_") + what);
    const auto plain = Seconds().find(std::string("BM_Plain_") + what);
    if (engine != Seconds().end() && plain != Seconds().end() && plain->second > 0)
      std::printf("ratio engine/plain %-12s %.2f\n", what, engine->second / plain->second);
  }
  std::filesystem::remove_all(Folder());
  benchmark::Shutdown();
  return 0;
}
