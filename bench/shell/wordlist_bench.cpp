// The word-list export of a whole dictionary beside importing the same lines, both as a
// person runs them: `parlora import LIST --dict D --run` (the baseline: one transaction and
// one protocol line per line) and `parlora --user-dict D export --wordlist OUT` (the XML
// export through the export dialog, read back into tagged lines). N generated lines
// (WF_WORDLIST_BENCH_ENTRIES, 80,000 unless told): 1-4 translations a headword, five parts
// of speech, descriptions and subject areas. Three runs each; wall seconds (min, median,
// max), entries per second and the ratio of the medians, of wall and of CPU seconds. The
// export imports its lines back into a scratch dictionary to check that they give the same
// entries; a line that comes back otherwise in its place (a compound's guessed gender,
// say, once its head is imported after it) is tried after and before all others, and
// where none gives it back it is listed instead of written and ends the run with 1. Each
// export must give back at least 90 % of the lines the import stored; the lines not
// written are printed (their share should not grow with N), and the export's peak resident
// memory (goal: under 150 MB at any size). WF_WORDLIST_BENCH_RUNS sets the runs.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/childruns.h"
#include "bench/support/spread.h"
#include "bench/support/syllablewords.h"

namespace {

int Runs() {
  const char* text = std::getenv("WF_WORDLIST_BENCH_RUNS");
  const int n = text != nullptr ? std::atoi(text) : 3;
  return n > 0 ? n : 3;
}

int Entries() {
  const char* text = std::getenv("WF_WORDLIST_BENCH_ENTRIES");
  const int n = text != nullptr ? std::atoi(text) : 80000;
  return n > 0 ? n : 80000;
}

// Distinct lines, so that every one is stored.
std::vector<std::string> Lines(int n) {
  static const char* const kPos[] = {"n", "propn", "v", "adj", "adv"};
  static const char* const kAreas[] = {"Recht", "Medizin", "Technik", "Biologie", "Chemie"};
  std::mt19937 rng(20261215);
  std::set<std::string> sources;
  std::vector<std::string> lines;
  while (static_cast<int>(lines.size()) < n) {
    const int pos = static_cast<int>(rng() % 5);
    const std::string source =
        benchsupport::SyllableWord(rng, 3 + static_cast<int>(rng() % 3), pos < 2);
    if (!sources.insert(source).second) continue;
    const int translations = 1 + static_cast<int>(rng() % 4);
    for (int t = 0; t < translations && static_cast<int>(lines.size()) < n; ++t) {
      std::string line = source + "@@@" +
                         benchsupport::SyllableWord(rng, 1 + static_cast<int>(rng() % 3), false) +
                         std::to_string(t) + "@@@" + kPos[pos];
      const unsigned extras = rng() % 20;
      if (extras == 0) line += std::string("@@@") + kAreas[rng() % 5];
      if (extras == 1) line += "@@@@@@" + benchsupport::SyllableWord(rng, 3, false);
      if (extras == 2) line += "@@@@@@@@@" + benchsupport::SyllableWord(rng, 3, false);
      lines.push_back(line);
    }
  }
  return lines;
}

// Wall seconds of one run of args; negative when it failed (an exit code above `allowed`).
// Its peak resident memory raises *peakKb.
double Run(const std::vector<std::string>& args, char** env, int allowed = 0,
           long* peakKb = nullptr, std::vector<double>* cpu = nullptr) {
  const benchsupport::ChildTimes times = benchsupport::RunChild(args, env);
  if (peakKb != nullptr) *peakKb = std::max(*peakKb, times.peakResidentKb);
  if (cpu != nullptr) cpu->push_back(times.cpuSeconds);
  return times.exitCode >= 0 && times.exitCode <= allowed ? times.wallSeconds : -1;
}

long CountLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<long>(
      std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

void Print(const char* name, const std::vector<double>& times, int n) {
  const double median = benchsupport::Median(times);
  std::printf("%-22s %8.2f %8.2f %8.2f s   %10.0f entries/s\n", name, benchsupport::Min(times),
              median, benchsupport::Max(times), n / median);
}

}  // namespace

int main() {
  const int n = Entries();
  std::random_device random;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("wordlist-bench-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  benchsupport::PrivateConfigEnvironment env(folder / "config");

  const std::filesystem::path list = folder / "list.txt";
  {
    std::ofstream out(list, std::ios::binary);
    for (const std::string& line : Lines(n)) out << line << '\n';
  }
  const std::string user = (folder / "user.lxd").string();
  std::vector<double> imports;
  std::vector<double> exports;
  std::vector<double> importsCpu;
  std::vector<double> exportsCpu;
  bool failed = false;
  long written = 0;
  long exportPeakKb = 0;
  const int runs = Runs();
  for (int run = 0; run < runs && !failed; ++run) {
    const std::string dictionary = (folder / ("d" + std::to_string(run) + ".lxd")).string();
    const std::filesystem::path words = folder / ("w" + std::to_string(run) + ".txt");
    const double imported = Run({PARLORA_PROGRAM, "--user-dict", user, "import", list.string(),
                                 "--dict", dictionary, "--run"},
                                env.get(), 0, nullptr, &importsCpu);
    const double exported =
        Run({PARLORA_PROGRAM, "--user-dict", dictionary, "export", "--wordlist", words.string()},
            env.get(), 1, &exportPeakKb, &exportsCpu);
    written = CountLines(words);
    failed = imported < 0 || exported < 0 || written < n / 10 * 9;
    imports.push_back(imported);
    exports.push_back(exported);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (failed) {
    std::fprintf(stderr, "wordlist_bench: a run failed or the word list lost lines\n");
    return 1;
  }
  std::printf("%d entries (%ld lines written), %d runs: min, median, max\n", n, written, runs);
  Print("import (baseline)", imports, n);
  Print("export --wordlist", exports, n);
  std::printf("ratio export / import (medians): %.2f\n",
              benchsupport::Median(exports) / benchsupport::Median(imports));
  std::printf("ratio export / import CPU seconds (medians): %.2f (%.2f / %.2f s)\n",
              benchsupport::Median(exportsCpu) / benchsupport::Median(importsCpu),
              benchsupport::Median(exportsCpu), benchsupport::Median(importsCpu));
  // What the export could not write so that it comes back: its share should not grow with
  // the dictionary.
  std::printf("lines not written: %ld of %d (%.2f %%)\n", n - written, n,
              100.0 * static_cast<double>(n - written) / n);
  std::printf("export --wordlist peak resident memory: %.1f MB\n", exportPeakKb / 1024.0);
  return 0;
}
