// Whether storing an entry gets slower the more entries one transaction already holds:
// 20,000 entries (WF_LOCKS_BENCH_ENTRIES) stored in one transaction of the engine, beside
// plain SQLite doing the same work on the same schema in one transaction. Two ways of
// storing:
//   Store         - the lemma index and the source parts of each entry (an import);
//   ReadAndStore  - the entry read first with its index text, which locks it for the
//                   session, then stored (an edit: every entry stays locked to the end).
// Per run the table gives CPU microseconds per entry over the first and the last
// 1,000 entries, the end/start ratio (1 when the cost does not grow with the transaction)
// and the engine/plain ratio at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexcollation.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

// Length in entries of both timing windows. EntryCount accepts no run shorter than two of them, so
// the windows in TimeSlices cannot overlap.
constexpr int kSlice = 1000;

int EntryCount() {
  const char* text = std::getenv("WF_LOCKS_BENCH_ENTRIES");
  const int n = text != nullptr ? std::atoi(text) : 20000;
  // A count below 2000 falls back to 20000, and so does text without a leading number, which atoi
  // turns into 0. At exactly 2000 the windows are entries 0-999 and 1000-1999.
  return n >= 2 * kSlice ? n : 20000;
}

struct Entry {
  std::string headword;
  std::string index;
  std::string source;  // key, TAB, records
};

// Built on the first call and shared by all runs, so engine and plain store identical data. Both
// benchmarks call it ahead of their timed part, which keeps the cost of building the strings out
// of the slices.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> list = [] {
    std::vector<Entry> made;
    const int n = EntryCount();
    made.reserve(n);
    for (int i = 0; i < n; ++i) {
      // Spread over the alphabet, as an import's lines are, not in key order.
      const unsigned mixed = static_cast<unsigned>(i) * 2654435761u;
      // The product wraps modulo 2^32. For i = 1 it is 2654435761, giving 'd' (remainder 3) and
      // 427799, so the headword is "dwort427799_1". The trailing i keeps every headword distinct
      // even where the mixed part repeats, and the reading runs rely on that.
      std::string w = std::string(1, static_cast<char>('a' + mixed % 26)) + "wort" +
                      std::to_string(mixed % 1000003) + "_" + std::to_string(i);
      const std::string num = std::to_string(100 + i);
      // The same number goes into the index and the source text. The literals are split after some
      // \x01 because a hex escape swallows every hex digit that follows: "\x01" directly before
      // "3" or "feat" in one literal would become a different character.
      made.push_back({w, w + "\x01" + num,
                      w + "\t" + num + "\x01['" + w + "']\x01" + "3\x01\x01" +
                          "feat\x01n\x01\x01\x01sg\x01" + "1\x01" + w});
    }
    return made;
  }();
  return list;
}

// The process id keeps runs going on at the same time in separate folders. main deletes the folder
// at the end.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() /
             ("lexstore-locks-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

void RemoveFiles(const std::string& path) {
  // Removing a file that does not exist is no error, so this also works before the first run. The
  // side files must go with the database, or a new one would start beside an old log.
  for (const char* suffix : {"", "-wal", "-shm", "-locks"}) std::filesystem::remove(path + suffix);
}

// Counts the CPU time of all threads of the process. Time spent waiting, for the disk for example,
// is not included.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU seconds per entry over the first and the last slice of one run.
struct Slices {
  double start = 0;
  double end = 0;
};
// Keyed by run name, such as "Engine/Store", with times in seconds. A run that failed or was not
// selected has no entry, and main leaves its row out.
std::map<std::string, Slices>& Results() {
  static std::map<std::string, Slices> results;
  return results;
}

// Runs store(i) for every entry, timing the first and the last slice.
template <typename Store>
bool TimeSlices(int n, Slices& slices, Store store) {
  double mark = CpuSeconds();
  for (int i = 0; i < n; ++i) {
    // Restarts the clock before entry n - kSlice is stored, so that entry counts in the last
    // slice. This must come after the first slice was read: with n = 1500 the mark would move at
    // entry 500 and spoil the start figure.
    if (i == n - kSlice) mark = CpuSeconds();
    // On failure the slices stay incomplete; the callers then skip Report.
    if (!store(i)) return false;
    if (i == kSlice - 1) slices.start = (CpuSeconds() - mark) / kSlice;
  }
  slices.end = (CpuSeconds() - mark) / kSlice;
  return true;
}

void Report(benchmark::State& state, const std::string& name, const Slices& slices) {
  Results()[name] = slices;
  state.counters["start_us"] = slices.start * 1e6;
  state.counters["end_us"] = slices.end * 1e6;
}

// --- The engine -------------------------------------------------------------------------

void BM_Engine(benchmark::State& state, bool read) {
  const auto& entries = Entries();
  const int n = static_cast<int>(entries.size());
  const std::string path = (Folder() / "engine.lxd").string();
  for (auto _ : state) {
    RemoveFiles(path);
    long h = 0;
    LexCreateSession(&h);
    // The chain stops at the first failing step, and ok then also holds back the storing and the
    // commit below.
    bool ok = DictCreateDB(h, path.c_str(), GetWhichDB()) == LEX_OK &&
              LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE) == LEX_OK &&
              DictBeginTransaction(h, 0) == LEX_OK;
    Slices slices;
    char index[LEX_MAX_INDEX];
    char headword[LEX_MAX_HEADWORD];
    ok = ok && TimeSlices(n, slices, [&](int i) {
           const Entry& e = entries[i];
           // The file is new and the headwords are distinct, so "not found" is the only right
           // answer; anything else, a hit included, fails the run.
           if (read && DictGetLemmaIndexes(h, 0, e.headword.c_str(), LEX_MODE_EXACT, index,
                                           headword) != LEX_NOT_FOUND)
             return false;
           return DictUpdateLemmaIndexes(h, 0, e.headword.c_str(), e.index.c_str()) == LEX_OK &&
                  DictUpdateSourcePartsChar(h, 0, e.source.c_str()) == LEX_OK;
         });
    // The commit comes after TimeSlices has returned, so its cost is in neither slice.
    ok = ok && DictEndTransaction(h, 0) == LEX_OK;
    LexCloseSession(h);
    if (!ok) {
      state.SkipWithError("engine store failed");
      return;
    }
    Report(state, read ? "Engine/ReadAndStore" : "Engine/Store", slices);
  }
}

// --- Plain SQLite -----------------------------------------------------------------------

int Collate(void*, int la, const void* a, int lb, const void* b) {
  // SQLite hands over length before pointer, CollateHeadwords takes pointer before length.
  return lexstore::CollateHeadwords(static_cast<const unsigned char*>(a), la,
                                    static_cast<const unsigned char*>(b), lb);
}

void BM_Plain(benchmark::State& state, bool read) {
  const auto& entries = Entries();
  const int n = static_cast<int>(entries.size());
  const std::string path = (Folder() / "plain.db").string();
  for (auto _ : state) {
    RemoveFiles(path);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Registered before the statements that compare headwords are prepared, since SQLite refuses
    // to prepare them while the collation is unknown.
    sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr, Collate);
    // A negative cache_size counts KiB, so this is 64 MiB. WITHOUT ROWID keeps each row in the
    // primary key's own tree, with no second tree to update.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536;"
                 "CREATE TABLE lemma(headword TEXT PRIMARY KEY COLLATE LEXCOLL, idx BLOB NOT NULL)"
                 " WITHOUT ROWID;"
                 "CREATE TABLE source(key BLOB PRIMARY KEY, parts BLOB NOT NULL) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* lemma = nullptr;
    sqlite3_stmt* source = nullptr;
    // Prepared once, after the tables exist, so parsing SQL does not count in the slices.
    sqlite3_prepare_v2(db, "SELECT headword, idx FROM lemma WHERE headword = ?", -1, &select,
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO lemma(headword, idx) VALUES(?, ?)", -1, &lemma,
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO source(key, parts) VALUES(?, ?)", -1, &source,
                       nullptr);
    // Takes the write lock at once. Without an open transaction each insert would commit by
    // itself.
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    Slices slices;
    ok = ok && TimeSlices(n, slices, [&](int i) {
           const Entry& e = entries[i];
           if (read) {
             sqlite3_bind_text(select, 1, e.headword.data(), int(e.headword.size()),
                               SQLITE_TRANSIENT);
             const int rc = sqlite3_step(select);
             // The result is saved first; the reset then lets the next entry bind new values,
             // which SQLite refuses on a statement still in progress.
             sqlite3_reset(select);
             if (rc != SQLITE_DONE) return false;
           }
           sqlite3_bind_text(lemma, 1, e.headword.data(), int(e.headword.size()), SQLITE_TRANSIENT);
           sqlite3_bind_blob(lemma, 2, e.index.data(), int(e.index.size()), SQLITE_TRANSIENT);
           const bool lemmaDone = sqlite3_step(lemma) == SQLITE_DONE;
           sqlite3_reset(lemma);
           // Splits the text into the two columns and drops the tab. For entry 0, "awort0_0", the
           // tab is at 8: the key is bytes 0-7 and the parts begin at 9.
           const size_t tab = e.source.find('\t');
           sqlite3_bind_blob(source, 1, e.source.data(), int(tab), SQLITE_TRANSIENT);
           sqlite3_bind_blob(source, 2, e.source.data() + tab + 1, int(e.source.size() - tab - 1),
                             SQLITE_TRANSIENT);
           const bool sourceDone = sqlite3_step(source) == SQLITE_DONE;
           sqlite3_reset(source);
           return lemmaDone && sourceDone;
         });
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Statements are finalized before the close, because sqlite3_close refuses a connection that
    // still has some.
    sqlite3_finalize(select);
    sqlite3_finalize(lemma);
    sqlite3_finalize(source);
    sqlite3_close(db);
    if (!ok) {
      state.SkipWithError("plain store failed");
      return;
    }
    Report(state, read ? "Plain/ReadAndStore" : "Plain/Store", slices);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const bool read : {false, true}) {
    const char* what = read ? "ReadAndStore" : "Store";
    // One iteration means one transaction per run, starting from an empty database.
    benchmark::RegisterBenchmark((std::string("Plain/") + what).c_str(), BM_Plain, read)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Engine/") + what).c_str(), BM_Engine, read)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%d entries in one transaction; CPU us per entry over the first and last %d\n",
              EntryCount(), kSlice);
  std::printf("%-20s %10s %10s %10s %14s\n", "run", "start", "end", "end/start", "engine/plain");
  for (const char* what : {"Store", "ReadAndStore"}) {
    for (const char* who : {"Plain", "Engine"}) {
      const auto found = Results().find(std::string(who) + "/" + what);
      if (found == Results().end()) continue;
      const Slices& s = found->second;
      // A start of zero prints 0.00 instead of dividing by it.
      std::printf("%-20s %10.2f %10.2f %10.2f", found->first.c_str(), s.start * 1e6, s.end * 1e6,
                  s.start > 0 ? s.end / s.start : 0.0);
      const auto plain = Results().find(std::string("Plain/") + what);
      // Only engine rows get this ratio, and only if the matching plain run has a result: 30 us
      // against 20 us prints 1.50.
      if (who == std::string("Engine") && plain != Results().end() && plain->second.end > 0)
        std::printf(" %14.2f", s.end / plain->second.end);
      std::printf("\n");
    }
  }
  std::filesystem::remove_all(Folder());
  benchmark::Shutdown();
  return 0;
}
