// 80,000 word-list lines (1-4 translations a headword, five parts of speech, descriptions,
// subject areas, 2 % duplicates) through CWordListImporter::Run into a new dictionary: one
// transaction and one protocol line per line. The baseline is the expert's bulk load of the
// same lines: prepared inserts into tables like the engine's, in one transaction, and the
// same with a transaction a line under the import's durability. Five runs each, taken in
// a shuffled order so that a machine that speeds up or slows down during the run weighs on
// both sides alike (min, median, max of the wall time); lines per second; the ratio of the
// median CPU times. Then the same on lines converted from FreeDict's German-English
// dictionary, when installed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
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
#include "tests/tools/freedict_wordlist/freedict.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/languages/languageword.h"

namespace {

constexpr int kGeneratedLines = 80000;
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "wf_import_bench";

std::vector<std::string> GeneratedLines() {
  static const char* const kPos[] = {"n", "propn", "v", "adj", "adv"};
  static const char* const kAreas[] = {"Recht", "Medizin", "Technik", "Biologie", "Chemie"};
  std::mt19937 rng(20261214);
  std::vector<std::string> lines;
  while (static_cast<int>(lines.size()) < kGeneratedLines) {
    const int pos = static_cast<int>(rng() % 5);
    const std::string source =
        benchsupport::SyllableWord(rng, 2 + static_cast<int>(rng() % 3), pos < 2);
    const int translations = 1 + static_cast<int>(rng() % 4);
    for (int t = 0; t < translations; ++t) {
      std::string line = source + "@@@" +
                         benchsupport::SyllableWord(rng, 1 + static_cast<int>(rng() % 3), false) +
                         "@@@" + kPos[pos];
      const unsigned extras = rng() % 20;
      if (extras == 0) line += std::string("@@@") + kAreas[rng() % 5];
      if (extras == 1) line += "@@@@@@" + benchsupport::SyllableWord(rng, 3, false);
      if (extras == 2) line += "@@@@@@@@@" + benchsupport::SyllableWord(rng, 3, false);
      lines.push_back(line);
      if (rng() % 50 == 0) lines.push_back(lines[rng() % lines.size()]);  // 2 % duplicates
    }
  }
  lines.resize(kGeneratedLines);
  return lines;
}

std::vector<std::string> OutsideLines() {
  const char* index = "/usr/share/dictd/freedict-deu-eng.index";
  const char* dict = "/usr/share/dictd/freedict-deu-eng.dict.dz";
  std::vector<std::string> lines;
  if (!std::filesystem::exists(index) || !std::filesystem::exists(dict)) return lines;
  freedict::Counts counts;
  for (const auto& t :
       freedict::Convert(freedict::ReadIndex(index), freedict::ReadDict(dict), 4, counts))
    lines.push_back(freedict::FormatLine(t, freedict::Layout::Separated, "@@@"));
  if (lines.size() > static_cast<std::size_t>(kGeneratedLines)) lines.resize(kGeneratedLines);
  return lines;
}

std::string WriteList(const std::vector<std::string>& lines, const char* name) {
  std::filesystem::create_directories(kFolder);
  const std::string path = (kFolder / name).string();
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  return path;
}

// The bytes this process has handed to write calls so far (the kernel's count, whatever the
// file; 0 where it is not kept): a commit writes each page it changed to the log, so the
// growth a line shows the pages a line dirties (4 KiB each) beside the log's checkpoint.
double WrittenBytes() {
  std::ifstream io("/proc/self/io");
  std::string name;
  double value = 0;
  while (io >> name >> value)
    if (name == "wchar:") return value;
  return 0;
}

void RemoveDictionary(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-locks"}) std::filesystem::remove(path + suffix);
}

void BM_Library_Import(benchmark::State& state, const std::string& list) {
  InstallLanguageWords();
  InstallEnglishEditWords();
  InstallFrenchEditWords();
  InstallGermanEditWords();
  InstallGenericSlotFactory();
  AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
  UnattendedResponder nobody;  // a store that fails is given up, as nobody is there
  UiDriver::Current().SetResponder(&nobody);
  const std::string dictionary = (kFolder / "bench.de").string();
  long read = 0;
  double written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RemoveDictionary(dictionary);
    long handle = 0;
    LexCreateSession(&handle);
    SetTransHandle(static_cast<TransHandleType>(handle));
    state.ResumeTiming();
    const double before = WrittenBytes();
    LexCreateDictionary(handle, dictionary.c_str(), GetWhichDB(), 0);
    LexAttachDictionary(handle, 0, dictionary.c_str(), LEX_OPEN_WRITE);
    CCollection none;
    {
      CWordListImporter importer(list.c_str(), 0, (kFolder / "bench.prt").string().c_str(), "@@@",
                                 1, &none, 0, 0, nullptr);
      importer.Run(&read, nullptr, nullptr);
    }
    LexCloseSession(handle);
    written = WrittenBytes() - before;
  }
  UiDriver::Current().SetResponder(nullptr);
  state.counters["lines"] = static_cast<double>(read);
  state.counters["KiB written/line"] = read > 0 ? written / 1024 / static_cast<double>(read) : 0;
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(read), benchmark::Counter::kIsIterationInvariantRate);
}

// The baseline: the lines' headwords, senses and translations written with prepared inserts
// in one transaction, into tables shaped like the engine's.
// perLine: a transaction of its own for each line, committed without syncing the log as
// the import's bulk durability does (the expert's loader that keeps every line it took when
// killed); otherwise one transaction for all.
void BM_Plain_BulkLoad(benchmark::State& state, const std::vector<std::string>& lines,
                       bool perLine) {
  const std::string path = (kFolder / "plain.db").string();
  double written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RemoveDictionary(path);
    state.ResumeTiming();
    const double before = WrittenBytes();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 perLine ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                           "PRAGMA wal_autocheckpoint=16384;"
                         : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE lemma(headword TEXT PRIMARY KEY, idx TEXT);"
                 "CREATE TABLE source(key TEXT PRIMARY KEY, parts TEXT);"
                 "CREATE TABLE transfer(num INTEGER PRIMARY KEY, parts TEXT);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    const auto step = [](sqlite3_stmt* st) {
      sqlite3_step(st);
      sqlite3_reset(st);
    };
    if (!perLine) step(begin);
    sqlite3_stmt* lemma = nullptr;
    sqlite3_stmt* source = nullptr;
    sqlite3_stmt* transfer = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO lemma VALUES(?, ?)", -1, &lemma, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO source VALUES(?, ?)", -1, &source, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO transfer VALUES(?, ?)", -1, &transfer, nullptr);
    int number = 100;
    for (const std::string& line : lines) {
      if (perLine) step(begin);
      const std::size_t sep = line.find("@@@");
      const std::string headword = line.substr(0, sep);
      const std::string rest = sep == std::string::npos ? "" : line.substr(sep + 3);
      const std::string index = headword + "\x01" + std::to_string(number);
      sqlite3_bind_text(lemma, 1, headword.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(lemma, 2, index.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(lemma);
      sqlite3_reset(lemma);
      sqlite3_bind_text(source, 1, headword.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(source, 2, ("'" + headword + "'\x01" + std::to_string(number)).c_str(), -1,
                        SQLITE_TRANSIENT);
      sqlite3_step(source);
      sqlite3_reset(source);
      sqlite3_bind_int(transfer, 1, number++);
      sqlite3_bind_text(transfer, 2, ("'" + rest + "'").c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(transfer);
      sqlite3_reset(transfer);
      if (perLine) step(commit);
    }
    if (!perLine) step(commit);
    sqlite3_finalize(lemma);
    sqlite3_finalize(source);
    sqlite3_finalize(transfer);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    // As the import ends its bulk load: the log checkpointed into the file, synced.
    if (perLine) sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    sqlite3_close(db);
    written = WrittenBytes() - before;
  }
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["KiB written/line"] =
      lines.empty() ? 0 : written / 1024 / static_cast<double>(lines.size());
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void Register(const char* name, std::function<void(benchmark::State&)> body) {
  benchmark::RegisterBenchmark(name, std::move(body))
      ->Iterations(1)
      ->Repetitions(5)
      ->UseRealTime()
      ->Unit(benchmark::kSecond)
      ->ComputeStatistics("min", benchsupport::Min)
      ->ComputeStatistics("max", benchsupport::Max);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> generated = GeneratedLines();
  const std::string generatedList = WriteList(generated, "generated.txt");
  Register("Library/Import/generated",
           [&](benchmark::State& s) { BM_Library_Import(s, generatedList); });
  Register("Plain/BulkLoad/generated",
           [&](benchmark::State& s) { BM_Plain_BulkLoad(s, generated, false); });
  Register("Plain/LineLoad/generated",
           [&](benchmark::State& s) { BM_Plain_BulkLoad(s, generated, true); });
  const std::vector<std::string> outside = OutsideLines();
  const std::string outsideList = outside.empty() ? "" : WriteList(outside, "outside.txt");
  if (!outside.empty()) {
    Register("Library/Import/outside",
             [&](benchmark::State& s) { BM_Library_Import(s, outsideList); });
    Register("Plain/BulkLoad/outside",
             [&](benchmark::State& s) { BM_Plain_BulkLoad(s, outside, false); });
    Register("Plain/LineLoad/outside",
             [&](benchmark::State& s) { BM_Plain_BulkLoad(s, outside, true); });
  }
  // Interleaved unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  const bool asked = std::any_of(args.begin(), args.end(), [](const char* a) {
    return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
  });
  if (!asked) args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time a line\n");
  benchsupport::PrintRatio("generated", reporter, "Library/Import/generated",
                           "Plain/BulkLoad/generated", 1e3, "ms", "lines");
  benchsupport::PrintRatio("outside", reporter, "Library/Import/outside", "Plain/BulkLoad/outside",
                           1e3, "ms", "lines");
  std::printf("\nCPU time a line, beside a transaction a line\n");
  benchsupport::PrintRatio("generated", reporter, "Library/Import/generated",
                           "Plain/LineLoad/generated", 1e3, "ms", "lines");
  benchsupport::PrintRatio("outside", reporter, "Library/Import/outside", "Plain/LineLoad/outside",
                           1e3, "ms", "lines");
  std::printf("\nKiB written a line (the pages its commit logs, and the checkpoint)\n");
  for (const char* list : {"generated", "outside"}) {
    const std::string ours = std::string("Library/Import/") + list;
    const std::string plain = std::string("Plain/LineLoad/") + list;
    if (reporter.Seconds(ours) <= 0 || reporter.Seconds(plain) <= 0) continue;
    std::printf("%s: import %.1f, a transaction a line %.1f\n", list,
                reporter.Counter(ours, "KiB written/line"),
                reporter.Counter(plain, "KiB written/line"));
  }
  benchmark::Shutdown();
  std::filesystem::remove_all(kFolder);
  return 0;
}
