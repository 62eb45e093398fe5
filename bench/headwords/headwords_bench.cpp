// Scrolling the look-up window's headword list against plain SQLite reading the same
// headwords. A dictionary of 100k headwords; from each of 20 start words the list takes a
// page of 15 (GetListEx), then 100 pages down and 100 pages up (ExpandListDown,
// ExpandListUp), about 3,000 headwords. The baseline reads the same headwords with two
// ordered range scans over the same schema and collation, into strings. At the end the
// CPU time per headword of both and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support/cputimes.h"
#include "lexicon/headwords/lemmalist.h"
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexcollation.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

// Both benchmarks draw on one generated word list: it is built once, and the same start words are
// picked from it for each. Each side fills its own database in the bench folder, kept in a
// function static, so the filling stays outside the timed loop. Each reports the headwords read
// per iteration as a counter, and main passes that counter's name to PrintRatio for the cost per
// headword. The folder is removed after the runs and the table.
constexpr int kHeadwords = 100000;
constexpr int kStarts = 20;
constexpr int kPages = 100;
constexpr int kPage = 15;

std::vector<std::string> MakeHeadwords() {
  // The fixed seed gives the same list on every run, so figures of different runs compare.
  std::mt19937 rng(42);
  // 26 letters and four single bytes above 0x7F make the 30 that the modulus below counts on; a
  // change here must change it too.
  const char* letters = "abcdefghijklmnopqrstuvwxyz\xE4\xF6\xFC\xDF";
  std::vector<std::string> words;
  words.reserve(kHeadwords);
  for (int i = 0; i < kHeadwords; ++i) {
    std::string w;
    const int len = 4 + static_cast<int>(rng() % 8);
    for (int k = 0; k < len; ++k) w += letters[rng() % 30];
    // The letters hold no digit, so the number at the end makes each headword unique: words 5 and
    // 17 differ even if their letters agree. The lemma table's primary key needs this.
    words.push_back(w + std::to_string(i));
  }
  return words;
}

const std::vector<std::string>& Headwords() {
  static const std::vector<std::string> words = MakeHeadwords();
  return words;
}

std::vector<std::string> StartWords() {
  // Seeded anew at each call, so both benchmarks scroll from the same start words in the same
  // order.
  std::mt19937 rng(7);
  std::vector<std::string> starts;
  for (int i = 0; i < kStarts; ++i) starts.push_back(Headwords()[rng() % kHeadwords]);
  return starts;
}

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    // Random numbers in the name keep two runs at the same time out of each other's files.
    std::random_device random;
    auto f = std::filesystem::temp_directory_path() /
             ("headwords-bench-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// Owns a session with a freshly made dictionary of all headwords attached as number 0. The first
// result that is not 0 stays in rc and stops every later step, so ok() tells whether the whole
// chain went through.
class EngineDictionary {
 public:
  EngineDictionary() {
    const std::string path = (Folder() / "user.lxd").string();
    LexCreateSession(&handle_);
    int rc = DictCreateDB(handle_, path.c_str(), GetWhichDB());
    if (rc == 0) rc = LexAttachDictionary(handle_, 0, path.c_str(), LEX_OPEN_WRITE);
    if (rc == 0) rc = DictBeginTransaction(handle_, 0);
    for (const std::string& w : Headwords()) {
      // The literal is split because a hex escape takes in every hex digit after it: "\x011" would
      // be the one byte 0x11, not byte 1 followed by "1".
      const std::string index = w +
                                "\x01"
                                "1";
      if (rc == 0) rc = DictUpdateLemmaIndexes(handle_, 0, w.c_str(), index.c_str());
    }
    if (rc == 0) rc = DictEndTransaction(handle_, 0);
    if (rc != 0) std::fprintf(stderr, "engine dictionary: result %d\n", rc);
    ok_ = rc == 0;
  }
  ~EngineDictionary() { LexCloseSession(handle_); }
  long handle() const { return handle_; }
  bool ok() const { return ok_; }

 private:
  long handle_ = 0;
  bool ok_ = false;
};

void BM_Engine_Scroll(benchmark::State& state) {
  static EngineDictionary dictionary;  // made once: the library runs this more than once
  if (!dictionary.ok()) {
    state.SkipWithError("engine dictionary");
    return;
  }
  // The list calls below take no session handle, so it is set here before the loop and put back to
  // 0 after it.
  SetTransHandle(static_cast<TransHandleType>(dictionary.handle()));
  const std::vector<std::string> starts = StartWords();
  long read = 0;
  for (auto _ : state) {
    for (const std::string& start : starts) {
      // A new list for each start word, so GetSize below counts the pages of this start alone.
      CLemmaList list;
      list.GetListEx(0, start.c_str(), kPage);
      for (int p = 0; p < kPages; ++p) list.ExpandListDown(0, kPage);
      for (int p = 0; p < kPages; ++p) list.ExpandListUp(0, kPage);
      read += list.GetSize();
    }
  }
  SetTransHandle(0);
  state.counters["headwords"] = double(read) / double(state.iterations());
}

// SQLite passes lengths in bytes and text without a terminating zero. Using the engine's own
// comparison gives both sides the same order.
int Collate(void*, int la, const void* a, int lb, const void* b) {
  return lexstore::CollateHeadwords(static_cast<const unsigned char*>(a), la,
                                    static_cast<const unsigned char*>(b), lb);
}

// The baseline's database: the engine's schema, collation and storage settings.
sqlite3* MakePlain() {
  const std::string path = (Folder() / "plain.db").string();
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // A collation belongs to the connection, not to the file, so it must be registered before the
  // table whose key is ordered by it is created.
  sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr, Collate);
  // BEGIN comes last because SQLite does not change the journal mode inside a transaction. The
  // transaction stays open for all the inserts until the COMMIT below.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE lemma(headword TEXT PRIMARY KEY COLLATE LEXCOLL, idx BLOB NOT NULL)"
               " WITHOUT ROWID; BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO lemma VALUES(?, ?)", -1, &insert, nullptr);
  for (const std::string& w : Headwords()) {
    const std::string index = w +
                              "\x01"
                              "1";
    sqlite3_bind_text(insert, 1, w.data(), int(w.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 2, index.data(), int(index.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    // A statement that has been stepped must be reset before it takes new bindings for the next
    // headword.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

  return db;
}

void BM_Plain_Scroll(benchmark::State& state) {
  static sqlite3* db = MakePlain();  // made once: the library runs this more than once
  sqlite3_stmt* down = nullptr;
  sqlite3_stmt* up = nullptr;
  // ">=" takes the start word itself and "<" below leaves it out, so no headword is read twice for
  // one start.
  sqlite3_prepare_v2(db, "SELECT headword FROM lemma WHERE headword >= ? ORDER BY headword LIMIT ?",
                     -1, &down, nullptr);
  // Descending order makes the limit take the headwords nearest before the start, not the first
  // ones of the dictionary.
  sqlite3_prepare_v2(db,
                     "SELECT headword FROM lemma WHERE headword < ? ORDER BY headword DESC LIMIT ?",
                     -1, &up, nullptr);
  const std::vector<std::string> starts = StartWords();
  long read = 0;
  for (auto _ : state) {
    for (const std::string& start : starts) {
      std::vector<std::string> words;
      for (sqlite3_stmt* st : {down, up}) {
        sqlite3_bind_text(st, 1, start.data(), int(start.size()), SQLITE_TRANSIENT);
        // Down includes the first page: 15 * 101 = 1515 rows; up is 15 * 100 = 1500. Together 3015
        // for a start word, fewer when it lies near an end of the table.
        sqlite3_bind_int(st, 2, st == down ? kPage * (kPages + 1) : kPage * kPages);
        // The bytes are copied into a string before the next step, which may invalidate SQLite's
        // pointer to them.
        while (sqlite3_step(st) == SQLITE_ROW)
          words.emplace_back(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                             sqlite3_column_bytes(st, 0));
        sqlite3_reset(st);
      }
      read += static_cast<long>(words.size());
    }
  }
  sqlite3_finalize(down);
  sqlite3_finalize(up);
  state.counters["headwords"] = double(read) / double(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Plain/Scroll", BM_Plain_Scroll)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Engine/Scroll", BM_Engine_Scroll)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per headword read\n");
  // The two names must match those registered above, and "headwords" the counter both benchmarks
  // set.
  benchsupport::PrintRatio("headword list", reporter, "Engine/Scroll", "Plain/Scroll", 1e6, "us",
                           "headwords");
  std::filesystem::remove_all(Folder());
  benchmark::Shutdown();
  return 0;
}
