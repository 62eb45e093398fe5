// The segmenter on the data made from the German word list, against plain standard-library
// work on the same entries:
//   Load    - MorphInit of the six files, against reading their entries into one
//             std::unordered_set; the resident memory the loaded dictionary adds is printed;
//   Segment - MorphSegment of two-stem compounds made from the noun list, against looking
//             up every substring of the same words in that set (the table of known parts
//             any split starts from);
//   Worst   - words of short ambiguous parts up to the length limit, one of them ending in
//             letters no part matches.
// At the end: load milliseconds, MiB, segmentations per second, the slowest word, ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/support/cputimes.h"
#include "platform/hostlibs/cleavo/cleavo.h"
#include "platform/win/codepage.h"

namespace {

// Times the Morph calls, which take no handle: one loaded dictionary serves them all, so Init has
// to come before any segmenting. main first loads it once from an unloaded state for the time and
// memory figures, then times each worst word singly, and only then runs the registered benchmarks.
// The baselines work on a plain set of the same entries, and the ratios are printed last.
const std::string kDir = std::string(WF_SEGDATA_DIR) + "/Segdata.";
// In the order of MorphInit's parameters; Init passes the paths on by position.
const char* const kExts[] = {"mai", "mbi", "mdi", "mgi", "mni", "mii"};

int Init() {
  std::string p[6];
  for (int i = 0; i < 6; ++i) p[i] = kDir + kExts[i];
  return MorphInit(p[0].c_str(), p[1].c_str(), p[2].c_str(), p[3].c_str(), p[4].c_str(),
                   p[5].c_str());
}

// The entries of the six files (marks dropped), in Windows-1252.
std::unordered_set<std::string> PlainLoad() {
  std::unordered_set<std::string> set;
  for (const char* ext : kExts) {
    std::ifstream in(kDir + ext, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      // In Windows-1252 a letter is one byte, so the substring baseline cuts between letters and
      // never inside one.
      std::istringstream words(win::Utf8ToCp1252(line));
      std::string entry;
      words >> entry;  // the kind
      // Only one leading mark is dropped: "+haus" goes in as "haus". An entry found in several
      // files is kept once.
      while (words >> entry)
        set.insert(entry[0] == '+' || entry[0] == '<' || entry[0] == '%' || entry[0] == '_' ||
                           entry[0] == '~' || entry[0] == ':'
                       ? entry.substr(1)
                       : entry);
    }
  }
  return set;
}

std::vector<std::string> Compounds() {
  std::vector<std::string> nouns;
  std::ifstream in(kDir + "mai", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != 'N') continue;
    std::istringstream words(win::Utf8ToCp1252(line));
    std::string entry;
    words >> entry;
    while (words >> entry) nouns.push_back(entry);
  }
  std::vector<std::string> out;
  // Joins neighbours at every seventh place: nouns 0 and 1, 7 and 8, 14 and 15. The full 2000
  // words need at least 13,995 nouns; a shorter list gives fewer, and one with fewer than two
  // nouns gives none.
  for (std::size_t i = 0; i + 1 < nouns.size() && out.size() < 2000; i += 7)
    out.push_back(nouns[i] + nouns[i + 1]);
  return out;
}

// Lengths in bytes: 28 * 7 = 196, 49 * 4 = 196, 190 + 4 = 194 (c is shorter than 195, so substr
// keeps it whole), and 42 for the last.
std::vector<std::string> WorstWords() {
  std::vector<std::string> out;
  std::string a, b, c;
  for (int i = 0; i < 28; ++i) a += "loseins";
  for (int i = 0; i < 49; ++i) b += "haus";
  for (int i = 0; i < 19; ++i) c += "loseinelos";
  out.push_back(a);
  out.push_back(b);
  out.push_back(c.substr(0, 195) + "enss");
  out.push_back("loseinelosloslosineilosineilosloslosinenss");
  return out;
}

long ResidentKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  // The prefix "VmRSS:" is 6 characters long; stol skips the blanks after it and stops at the
  // unit. Without such a line the result is 0.
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void BM_Load_Segmenter(benchmark::State& state) {
  // main has already loaded the data once, so this times loading again, not the first load.
  for (auto _ : state) benchmark::DoNotOptimize(Init());
}
BENCHMARK(BM_Load_Segmenter)->Unit(benchmark::kMillisecond);

void BM_Load_PlainSet(benchmark::State& state) {
  // The set is also destroyed inside the timed loop.
  for (auto _ : state) benchmark::DoNotOptimize(PlainLoad().size());
}
BENCHMARK(BM_Load_PlainSet)->Unit(benchmark::kMillisecond);

void BM_Segment_Segmenter(benchmark::State& state) {
  Init();
  const std::vector<std::string> words = Compounds();
  for (auto _ : state)
    for (const std::string& w : words) {
      // The solutions are fetched before the next word is segmented, so the time covers reading
      // them as well as finding them.
      MorphSegment(w.c_str());
      while (MorphMoreSolutions()) benchmark::DoNotOptimize(MorphNextSolution());
    }
  state.counters["words"] = static_cast<double>(words.size());
}
BENCHMARK(BM_Segment_Segmenter)->Unit(benchmark::kMillisecond);

void BM_Segment_PlainSubstrings(benchmark::State& state) {
  const std::unordered_set<std::string> set = PlainLoad();
  const std::vector<std::string> words = Compounds();
  for (auto _ : state)
    for (const std::string& w : words) {
      int known = 0;
      // A word of n bytes has n(n+1)/2 substrings, so 10 bytes make 55 look-ups. Building each
      // substring is part of the time.
      for (std::size_t pos = 0; pos < w.size(); ++pos)
        for (std::size_t len = 1; pos + len <= w.size(); ++len)
          known += set.count(w.substr(pos, len));
      benchmark::DoNotOptimize(known);
    }
  state.counters["words"] = static_cast<double>(words.size());
}
BENCHMARK(BM_Segment_PlainSubstrings)->Unit(benchmark::kMillisecond);

void BM_Worst_Segmenter(benchmark::State& state) {
  Init();
  const std::vector<std::string> words = WorstWords();
  // One iteration is all the worst words together; their solutions are not fetched here.
  for (auto _ : state)
    for (const std::string& w : words) benchmark::DoNotOptimize(MorphSegment(w.c_str()));
  state.counters["words"] = static_cast<double>(words.size());
}
BENCHMARK(BM_Worst_Segmenter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MorphExit();
  // Memory is read right before and right after the load, ahead of the benchmarks, whose own
  // allocations would blur the difference.
  const long before = ResidentKiB();
  const auto start = std::chrono::steady_clock::now();
  // Stops here on failure, since the benchmarks do not check Init's result themselves.
  if (Init() != 0) {
    std::fprintf(stderr, "cleavo_bench: the segmenter's data in %s cannot be loaded\n",
                 WF_SEGDATA_DIR);
    return 1;
  }
  const double loadMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const long after = ResidentKiB();
  double slowest = 0;
  std::string slowestWord;
  for (const std::string& w : WorstWords()) {
    const auto t = std::chrono::steady_clock::now();
    MorphSegment(w.c_str());
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t).count();
    // Each word is timed once, with no averaging; only its first 20 bytes are kept for the printed
    // line.
    if (us > slowest) slowest = us, slowestWord = w.substr(0, 20) + "...";
  }
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("First load: %.1f ms, resident memory added %.1f MiB\n", loadMs,
              static_cast<double>(after - before) / 1024.0);
  // One iteration segments all the compounds, so its time is divided by their number: 0.5 s for
  // 2000 words is 0.00025 s each, or 4000 per second. The floor of 1 avoids dividing by zero.
  const double perWord = reporter.Seconds("BM_Segment_Segmenter") /
                         std::max(1.0, reporter.Counter("BM_Segment_Segmenter", "words"));
  if (perWord > 0) std::printf("Segmentations per second: %.0f\n", 1.0 / perWord);
  std::printf("Slowest worst-case word (%s): %.1f us\n", slowestWord.c_str(), slowest);
  benchsupport::PrintRatio("Load", reporter, "BM_Load_Segmenter", "BM_Load_PlainSet", 1e3, "ms");
  benchsupport::PrintRatio("Segment", reporter, "BM_Segment_Segmenter",
                           "BM_Segment_PlainSubstrings", 1e6, "us per word", "words");
  MorphExit();
  return 0;
}
