// What writing transfer texts costs: N word-list lines (WF_TRANSFER_TEXTS_LINES, 20,000 unless
// told; 1-4 translations a headword) imported through CWordListImporter::Run, one transaction a
// line, into a new dictionary and into one that already holds another N lines. Prints CPU time
// a line, the dictionary's size once closed, and the bytes the engine wrote to the -wal and to
// the file itself a line, counted by a file layer below the engine's. Meant to be built in two
// trees and run side by side: it uses only the import's public interface.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/support/cputimes.h"
#include "bench/support/spread.h"
#include "bench/support/syllablewords.h"
#include "editing/editlemma.h"
#include "editing_german/germaneditwords.h"
#include "editing_other/english/englisheditwords.h"
#include "editing_other/french/frencheditwords.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "resources/wordforge_resources.h"
#include "shell/import/wordlistimporter.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/languages/languageword.h"

namespace {

const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "wf_transfer_bench";

int Lines() {
  const char* asked = std::getenv("WF_TRANSFER_TEXTS_LINES");
  const int n = asked != nullptr ? std::atoi(asked) : 0;
  return n > 0 ? n : 20000;
}

// Bytes written through the default file layer, by kind of file: the engine's own layer
// passes every write to the default one it finds at open, so this one, made the default
// before the engine opens anything, sees them all.
std::atomic<double> g_walBytes{0};
std::atomic<double> g_mainBytes{0};

struct CountedFile {
  sqlite3_file head;
  sqlite3_file* below;
  bool wal;
};

sqlite3_vfs* g_below = nullptr;

// With WF_WAL_PAGES naming a file, each -wal frame's page number is written there, a line a
// frame, with a "commit" line after each transaction's last; the last dictionary is kept
// beside (WF_WAL_PAGES.db) and the pages a commit wrote are printed by b-tree (dbstat). Run
// one benchmark at a time so (--benchmark_filter): the log holds every repetition's.
std::FILE* g_frames = nullptr;

void LogFrame(const void* header) {
  const auto* b = static_cast<const unsigned char*>(header);
  const auto word = [b](int at) {
    return (static_cast<unsigned>(b[at]) << 24) | (static_cast<unsigned>(b[at + 1]) << 16) |
           (static_cast<unsigned>(b[at + 2]) << 8) | b[at + 3];
  };
  std::fprintf(g_frames, "%u\n", word(0));
  if (word(4) != 0) std::fprintf(g_frames, "commit\n");
}

// Prints how many pages of each b-tree a commit wrote to the -wal, on average over the
// frames logged, the pages mapped to their b-trees in the dictionary kept at dictionary.
void PrintPagesACommit(const std::string& log, const std::string& dictionary) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  std::map<long, std::string> owner;
  if (sqlite3_open_v2(dictionary.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT name, pageno FROM dbstat", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW)
      owner[sqlite3_column_int64(st, 1)] =
          reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (owner.empty()) {
    std::printf("\n(no dbstat table in this SQLite: pages not mapped to b-trees)\n");
    return;
  }
  std::map<std::string, double> pages;
  double commits = 0;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line == "commit") {
      ++commits;
      continue;
    }
    const auto at = owner.find(std::atol(line.c_str()));
    ++pages[at != owner.end() ? at->second : "(freed since)"];
  }
  std::printf("\n%.0f commits; pages a commit wrote to the -wal, by b-tree:\n", commits);
  for (const auto& [name, count] : pages)
    if (commits > 0 && count / commits >= 0.001)
      std::printf("  %-28s %.3f\n", name.c_str(), count / commits);
}
sqlite3_io_methods g_methods{};

sqlite3_file* Below(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f)->below; }

int CountedOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* counted = reinterpret_cast<CountedFile*>(file);
  counted->head.pMethods = nullptr;
  counted->below = static_cast<sqlite3_file*>(std::calloc(1, g_below->szOsFile));
  counted->wal = (flags & SQLITE_OPEN_WAL) != 0;
  const int rc = g_below->xOpen(g_below, name, counted->below, flags, outFlags);
  if (rc != SQLITE_OK || counted->below->pMethods == nullptr) {
    std::free(counted->below);
    counted->below = nullptr;
    return rc;
  }
  // The methods below, with the write counted; version 3 where the layer below offers it.
  if (g_methods.iVersion == 0) {
    g_methods = *counted->below->pMethods;
    g_methods.xClose = [](sqlite3_file* f) {
      auto* c = reinterpret_cast<CountedFile*>(f);
      const int closed = c->below->pMethods->xClose(c->below);
      std::free(c->below);
      c->below = nullptr;
      return closed;
    };
    g_methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
      auto* c = reinterpret_cast<CountedFile*>(f);
      std::atomic<double>& sum = c->wal ? g_walBytes : g_mainBytes;
      sum = sum + amount;
      // A frame's header comes alone or joined to its page.
      const int page = amount - 24;
      if (c->wal && g_frames != nullptr && (page == 0 || (page >= 512 && (page & (page - 1)) == 0)))
        LogFrame(data);
      return c->below->pMethods->xWrite(c->below, data, amount, offset);
    };
#define WF_PASS(member, ...)                           \
  g_methods.member = [](sqlite3_file* f, auto... a) {  \
    return Below(f)->pMethods->member(Below(f), a...); \
  }
    WF_PASS(xRead);
    WF_PASS(xTruncate);
    WF_PASS(xSync);
    WF_PASS(xFileSize);
    WF_PASS(xLock);
    WF_PASS(xUnlock);
    WF_PASS(xCheckReservedLock);
    WF_PASS(xFileControl);
    WF_PASS(xSectorSize);
    WF_PASS(xDeviceCharacteristics);
    WF_PASS(xShmMap);
    WF_PASS(xShmLock);
    WF_PASS(xShmUnmap);
    WF_PASS(xFetch);
    WF_PASS(xUnfetch);
#undef WF_PASS
    g_methods.xShmBarrier = [](sqlite3_file* f) { Below(f)->pMethods->xShmBarrier(Below(f)); };
  }
  counted->head.pMethods = &g_methods;
  return SQLITE_OK;
}

void InstallCountingLayer() {
  static sqlite3_vfs layer = [] {
    g_below = sqlite3_vfs_find(nullptr);
    sqlite3_vfs v = *g_below;
    v.pNext = nullptr;
    v.zName = "wf-counted";
    v.szOsFile = static_cast<int>(sizeof(CountedFile));
    v.xOpen = CountedOpen;
    return v;
  }();
  sqlite3_vfs_register(&layer, 1);
}

std::vector<std::string> GeneratedLines(int n, unsigned seed) {
  static const char* const kPos[] = {"n", "propn", "v", "adj", "adv"};
  std::mt19937 rng(seed);
  std::vector<std::string> lines;
  while (static_cast<int>(lines.size()) < n) {
    const int pos = static_cast<int>(rng() % 5);
    const std::string source =
        benchsupport::SyllableWord(rng, 2 + static_cast<int>(rng() % 3), pos < 2);
    const int translations = 1 + static_cast<int>(rng() % 4);
    for (int t = 0; t < translations; ++t)
      lines.push_back(source + "@@@" +
                      benchsupport::SyllableWord(rng, 1 + static_cast<int>(rng() % 3), false) +
                      "@@@" + kPos[pos]);
  }
  lines.resize(static_cast<std::size_t>(n));
  return lines;
}

std::string WriteList(const std::vector<std::string>& lines, const char* name) {
  std::filesystem::create_directories(kFolder);
  const std::string path = (kFolder / name).string();
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  return path;
}

void RemoveDictionary(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-locks"}) std::filesystem::remove(path + suffix);
}

void InstallWords() {
  static const bool installed = [] {
    InstallLanguageWords();
    InstallEnglishEditWords();
    InstallFrenchEditWords();
    InstallGermanEditWords();
    InstallGenericSlotFactory();
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
    return true;
  }();
  (void)installed;
}

// Imports list into the dictionary at path (made first when create); the lines it read.
long Import(const std::string& path, const std::string& list, bool create) {
  long handle = 0;
  LexCreateSession(&handle);
  SetTransHandle(static_cast<TransHandleType>(handle));
  if (create) LexCreateDictionary(handle, path.c_str(), GetWhichDB(), 0);
  LexAttachDictionary(handle, 0, path.c_str(), LEX_OPEN_WRITE);
  long read = 0;
  CCollection none;
  {
    CWordListImporter importer(list.c_str(), 0, (kFolder / "bench.prt").string().c_str(), "@@@", 1,
                               &none, 0, 0, nullptr);
    importer.Run(&read, nullptr, nullptr);
  }
  LexCloseSession(handle);
  return read;
}

// full: the dictionary holds the first list before the timed import of the second.
void BM_Import(benchmark::State& state, const std::string& first, const std::string& second,
               bool full) {
  InstallWords();
  UnattendedResponder nobody;
  UiDriver::Current().SetResponder(&nobody);
  const std::string dictionary = (kFolder / "bench.de").string();
  long read = 0;
  double wal = 0;
  double main = 0;
  double size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RemoveDictionary(dictionary);
    if (full) Import(dictionary, first, true);
    const double sizeBefore =
        full ? static_cast<double>(std::filesystem::file_size(dictionary)) : 0;
    const double walBefore = g_walBytes;
    const double mainBefore = g_mainBytes;
    state.ResumeTiming();
    read = Import(dictionary, full ? second : first, !full);
    state.PauseTiming();
    wal = g_walBytes - walBefore;
    main = g_mainBytes - mainBefore;
    size = static_cast<double>(std::filesystem::file_size(dictionary)) - sizeBefore;
    state.ResumeTiming();
  }
  UiDriver::Current().SetResponder(nullptr);
  const double lines = read > 0 ? static_cast<double>(read) : 1;
  state.counters["lines"] = static_cast<double>(read);
  state.counters["file KiB"] = size / 1024;
  state.counters["wal KiB/line"] = wal / 1024 / lines;
  state.counters["file KiB written/line"] = main / 1024 / lines;
}

}  // namespace

int main(int argc, char** argv) {
  InstallCountingLayer();
  const char* framesPath = std::getenv("WF_WAL_PAGES");
  if (framesPath != nullptr) g_frames = std::fopen(framesPath, "w");
  const int n = Lines();
  const std::string first = WriteList(GeneratedLines(n, 20261217), "first.txt");
  const std::string second = WriteList(GeneratedLines(n, 20261218), "second.txt");
  for (const bool full : {false, true}) {
    benchmark::RegisterBenchmark(
        full ? "Import/IntoAFullDictionary" : "Import/IntoANewDictionary",
        [&, full](benchmark::State& s) { BM_Import(s, first, second, full); })
        ->Iterations(1)
        ->Repetitions(5)
        ->UseRealTime()
        ->Unit(benchmark::kSecond)
        ->ComputeStatistics("min", benchsupport::Min)
        ->ComputeStatistics("max", benchsupport::Max);
  }
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d lines a list\n", n);
  for (const char* name : {"Import/IntoANewDictionary", "Import/IntoAFullDictionary"}) {
    const double lines = std::max(1.0, reporter.Counter(name, "lines"));
    std::printf(
        "%s: CPU %.3f ms a line, file grew %.0f KiB (%.2f KiB a line), -wal %.2f KiB a line, "
        "file written %.2f KiB a line\n",
        name, reporter.Seconds(name) * 1e3 / lines, reporter.Counter(name, "file KiB"),
        reporter.Counter(name, "file KiB") / lines, reporter.Counter(name, "wal KiB/line"),
        reporter.Counter(name, "file KiB written/line"));
  }
  benchmark::Shutdown();
  if (g_frames != nullptr) {
    std::fclose(g_frames);
    const std::string kept = std::string(framesPath) + ".db";
    std::filesystem::copy_file(kFolder / "bench.de", kept,
                               std::filesystem::copy_options::overwrite_existing);
    PrintPagesACommit(framesPath, kept);
  }
  std::filesystem::remove_all(kFolder);
  return 0;
}
