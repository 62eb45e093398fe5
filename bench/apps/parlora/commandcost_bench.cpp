// What one parlora command costs as the new process a user starts, on dictionaries of 100,000
// and (WF_BENCH_LARGE=1) 1,000,000 entries made by `parlora import`: `look` of a headword the
// dictionary holds and of one it lacks, `list --count 20` from a headword, and an import of
// one line (a new headword each run). Beside each, a plain SQLite reader of the same file
// started the same way (this program again) doing the least the command needs: the look-up
// of the headword's row, the 20 rows from it, and a one-row write committed. Per command the
// child's CPU time and the bytes its reads returned (rchar), medians of kRuns runs: a check
// that reads the whole file shows at once as bytes, and as a ratio that grows with the
// dictionary. WF_COST_BENCH_BASELINE names another build's parlora, run in turn with this
// one on a dictionary it imported itself from the same list: its figures and the ratios to
// them. The import of the list that makes each dictionary gives its time and peak memory.
// WF_COST_BENCH_SIZES (comma-separated) sets the sizes.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/childruns.h"
#include "bench/support/spread.h"
#include "bench/support/syllablewords.h"
#include "platform/hostlibs/lexstore/lexcollation.h"

namespace {

constexpr int kRuns = 10;

std::vector<int> Sizes() {
  std::vector<int> sizes;
  if (const char* text = std::getenv("WF_COST_BENCH_SIZES"); text != nullptr) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ','))
      if (const int n = std::atoi(item.c_str()); n > 0) sizes.push_back(n);
  }
  if (!sizes.empty()) return sizes;
  sizes = {100000};
  if (const char* large = std::getenv("WF_BENCH_LARGE"); large != nullptr && *large == '1')
    sizes.push_back(1000000);
  return sizes;
}

// --- The plain reader, run as a child: --plain MODE FILE WORD ---------------------------

int Collate(void*, int la, const void* a, int lb, const void* b) {
  return lexstore::CollateHeadwords(static_cast<const unsigned char*>(a), la,
                                    static_cast<const unsigned char*>(b), lb);
}

// Steps st to its end; false on an error.
bool StepAll(sqlite3_stmt* st) {
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

bool Run(sqlite3* db, const char* sql, const std::string& word) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
  if (sqlite3_bind_parameter_count(st) > 0)
    sqlite3_bind_text(st, 1, word.data(), static_cast<int>(word.size()), SQLITE_STATIC);
  const bool ok = StepAll(st);
  sqlite3_finalize(st);
  return ok;
}

int Plain(const std::string& mode, const std::string& path, const std::string& word) {
  sqlite3* db = nullptr;
  const bool writes = mode == "import";
  const int flags = writes ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  bool ok = sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK &&
            sqlite3_create_collation(db, "LEXCOLL", SQLITE_UTF8, nullptr, Collate) == SQLITE_OK;
  if (ok && mode == "list") {
    ok = Run(db, "SELECT headword, idx FROM lemma WHERE headword >= ? ORDER BY headword LIMIT 20",
             word);
  } else if (ok && writes) {
    // As durable as the engine's writes; the row written back as it was.
    ok = Run(db, "PRAGMA synchronous=FULL", word) && Run(db, "BEGIN IMMEDIATE", word) &&
         Run(db, "SELECT idx FROM lemma WHERE headword = ?", word) &&
         Run(db, "UPDATE lexmeta SET value = value WHERE name = 'version'", word) &&
         Run(db, "COMMIT", word);
  } else if (ok) {
    ok = Run(db, "SELECT idx FROM lemma WHERE headword = ?", word);
  }
  sqlite3_close(db);
  return ok ? 0 : 1;
}

// --- The runs ------------------------------------------------------------------------------

// The word list: made-up headwords, one to three translations each; every 1000th headword
// kept to look up.
void WriteList(const std::filesystem::path& list, int headwords, std::vector<std::string>& held) {
  std::mt19937 rng(20261218);
  std::set<std::string> sources;
  std::ofstream out(list, std::ios::binary);
  while (static_cast<int>(sources.size()) < headwords) {
    const std::string source =
        benchsupport::SyllableWord(rng, 3 + static_cast<int>(rng() % 3), true);
    if (!sources.insert(source).second) continue;
    if (sources.size() % 1000 == 1) held.push_back(source);
    const int translations = 1 + static_cast<int>(rng() % 3);
    for (int t = 0; t < translations; ++t)
      out << source << "@@@" << benchsupport::SyllableWord(rng, 2, false) << t << "@@@n\n";
  }
}

struct Figures {
  std::vector<double> ms;
  std::vector<double> kib;
  int exitCode = -2;  // of the first run; every run must end the same
  bool failed = false;

  void Add(const benchsupport::ChildTimes& t) {
    if (t.exitCode < 0 || (exitCode != -2 && t.exitCode != exitCode) || t.bytesRead < 0)
      failed = true;
    if (exitCode == -2) exitCode = t.exitCode;
    ms.push_back(t.cpuSeconds * 1e3);
    kib.push_back(static_cast<double>(t.bytesRead) / 1024.0);
  }
  double Ms() const { return benchsupport::Median(ms); }
  double Kib() const { return benchsupport::Median(kib); }
};

struct Program {
  std::string path;
  std::string label;
  std::filesystem::path dictionary;
  bool made = false;
  double importSeconds = 0;  // the list's import: wall time and peak memory
  long importPeakKb = 0;
};

// One command's arguments for run i: the program's, or the plain reader's when plain.
std::vector<std::string> Command(const std::string& what, const Program* program,
                                 const std::filesystem::path& folder,
                                 const std::vector<std::string>& held, int i) {
  const std::string word = held[static_cast<std::size_t>(i) % held.size()];
  // A word of letters the made-up headwords never hold together.
  const std::string missing = "Qxv" + std::to_string(i) + "zq";
  if (program == nullptr) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // This build's file; its write puts a row back as it was.
    return {self, "--plain", what, (folder / "this.lxd").string(),
            what == "look miss" ? missing : word};
  }
  const std::string dictionary = program->dictionary.string();
  if (what == "look hit") return {program->path, "--user-dict", dictionary, "look", word};
  if (what == "look miss") return {program->path, "--user-dict", dictionary, "look", missing};
  if (what == "list")
    return {program->path, "--user-dict", dictionary, "list", word, "--count", "20"};
  // import: a line of a new headword each run.
  const std::filesystem::path line = folder / ("line-" + program->label + ".txt");
  std::ofstream(line, std::ios::binary) << "Qzimport" << program->label << i << "@@@line@@@n\n";
  return {program->path, "--user-dict", (folder / ("user-" + program->label + ".lxd")).string(),
          "import",      line.string(), "--dict",
          dictionary,    "--run"};
}

void Print(const char* what, const Figures& mine, const Figures& plain, const Figures* base) {
  std::printf("%-16s %9.2f %9.0f | %9.2f %9.0f | %6.2f %8.1f", what, mine.Ms(), mine.Kib(),
              plain.Ms(), plain.Kib(), mine.Ms() / plain.Ms(), mine.Kib() / plain.Kib());
  if (base != nullptr)
    std::printf(" | %9.2f %9.0f | %6.2f %6.2f", base->Ms(), base->Kib(), mine.Ms() / base->Ms(),
                mine.Kib() / base->Kib());
  std::printf("\n");
}

int Measure(int entries, const std::filesystem::path& folder, char** env) {
  std::vector<std::string> held;
  WriteList(folder / "list.txt", entries, held);
  std::vector<Program> programs = {{PARLORA_PROGRAM, "this", folder / "this.lxd"}};
  if (const char* base = std::getenv("WF_COST_BENCH_BASELINE"); base != nullptr && *base != '\0')
    programs.push_back({base, "base", folder / "base.lxd"});
  for (Program& p : programs) {
    const benchsupport::ChildTimes made = benchsupport::RunChild(
        {p.path, "--user-dict", (folder / "user-made.lxd").string(), "import",
         (folder / "list.txt").string(), "--dict", p.dictionary.string(), "--run"},
        env);
    p.made = made.ok;
    p.importSeconds = made.wallSeconds;
    p.importPeakKb = made.peakResidentKb;
    if (!p.made) {
      std::fprintf(stderr, "commandcost_bench: %s could not import the list\n", p.path.c_str());
      return 1;
    }
  }
  const std::vector<std::string> commands = {"look hit", "look miss", "list", "import"};
  std::vector<std::vector<Figures>> figures(commands.size(),
                                            std::vector<Figures>(programs.size() + 1));
  for (std::size_t c = 0; c < commands.size(); ++c) {
    // A first run of each, untimed: it writes the options file beside the dictionary.
    for (const Program& p : programs)
      benchsupport::RunChild(Command(commands[c], &p, folder, held, kRuns), env);
    for (int i = 0; i < kRuns; ++i) {
      for (std::size_t p = 0; p < programs.size(); ++p)
        figures[c][p + 1].Add(
            benchsupport::RunChild(Command(commands[c], &programs[p], folder, held, i), env));
      figures[c][0].Add(
          benchsupport::RunChild(Command(commands[c], nullptr, folder, held, i), env));
    }
  }
  std::printf("\n%d entries: CPU ms and KiB read by the child, medians of %d runs\n", entries,
              kRuns);
  std::printf("%-16s %9s %9s | %9s %9s | %6s %8s", "command", "parlora", "KiB", "plain", "KiB",
              "ratio", "KiB");
  if (programs.size() > 1) std::printf(" | %9s %9s | %6s %6s", "baseline", "KiB", "to it", "KiB");
  std::printf("\n");
  bool failed = false;
  for (std::size_t c = 0; c < commands.size(); ++c) {
    Print(commands[c].c_str(), figures[c][1], figures[c][0],
          programs.size() > 1 ? &figures[c][2] : nullptr);
    for (const Figures& f : figures[c]) failed = failed || f.failed;
  }
  for (const Program& p : programs)
    std::printf("import of the list (%s): %.1f s, peak %.1f MB\n", p.label.c_str(), p.importSeconds,
                static_cast<double>(p.importPeakKb) / 1024.0);
  std::fflush(stdout);
  if (failed) std::fprintf(stderr, "commandcost_bench: a run failed or ended unlike the others\n");
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--plain") == 0) return Plain(argv[2], argv[3], argv[4]);
  std::random_device random;
  int result = 0;
  for (const int entries : Sizes()) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("parlora-commandcost-bench-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    benchsupport::PrivateConfigEnvironment env(folder / "config");
    if (Measure(entries, folder, env.get()) != 0) result = 1;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  return result;
}
