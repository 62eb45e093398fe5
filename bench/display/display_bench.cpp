// 1,000 entries through XMLHelpers::XML2HTML (sheet "Entry.xsl" beside the library, loaded
// and compiled for every entry as the entry display does) beside one run of the reference
// processor xsltproc, as a child process, over the same sheet and the same 1,000 entries as
// separate files. The counter "ratio" is xsltproc's time over ours (above 1.0: we are
// faster); xsltproc compiles its sheet once, so the ratio includes our per-entry compiling.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/xmlhelpers.h"

namespace {

constexpr int kEntries = 1000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

std::string Entry(int n) {
  const std::string id = std::to_string(n);
  return "<dict><entry transdir=\"0-1\"><sourcelemma>Bank" + id + "</sourcelemma>\n<sense sid=\"" +
         id +
         "1\"><entryid>1</entryid><pos>Substantiv</pos><flex><gender>f</gender>"
         "<plural>Banken</plural></flex><subjarea>Moebel</subjarea>\n"
         "<trans tid=\"-2-\"><entryid>1.1</entryid><targetlemma>bench</targetlemma><pos>noun</pos>"
         "<vflex>benches</vflex><descr><descr1>a long seat</descr1></descr></trans>\n"
         "<trans tid=\"-1-\"><entryid>1.2</entryid><targetlemma>pew</targetlemma></trans></sense>\n"
         "<sense sid=\"" +
         id +
         "2\"><entryid>2</entryid><pos>Verb</pos><syntax><simple>transitiv</simple></syntax>"
         "<vsyntax><extended><slot>SUBJ: jemand</slot></extended></vsyntax>\n"
         "<trans tid=\"-7-\"><entryid>2.1</entryid><targetlemma>bank on</targetlemma>"
         "<tcondition>[belebt]</tcondition></trans></sense></entry></dict>\n";
}

struct Fixture {
  std::vector<std::string> entries;
  std::string files;  // their paths, quoted, for one command line
};

Fixture& Data() {
  static Fixture* const fixture = [] {
    auto* f = new Fixture;
    const auto folder = std::filesystem::temp_directory_path() / "display_bench";
    std::filesystem::create_directories(folder);
    for (int n = 0; n < kEntries; ++n) {
      f->entries.push_back(Entry(n));
      const auto path = folder / (std::to_string(n) + ".xml");
      std::ofstream(path, std::ios::binary) << f->entries.back();
      f->files += " \"" + path.string() + "\"";
    }
    return f;
  }();
  return *fixture;
}

std::size_t Xsltproc(const std::string& files) {
  const std::string command =
      std::string("xsltproc --nonet \"") + WF_GLOSSVIEW_SHEET + "\"" + files;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return 0;
  std::size_t total = 0;
  char buffer[65536];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) total += n;
  return total;
}

void BM_XML2HTML(benchmark::State& state) {
  Fixture& f = Data();
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const std::string& entry : f.entries) {
      XMLHelpers helpers;
      helpers.SetFontSize(4);
      CString html;
      helpers.XML2HTML(CString(entry), html);
      benchmark::DoNotOptimize(html.GetLength());
    }
    ours += Seconds(start);
    start = Clock::now();
    benchmark::DoNotOptimize(Xsltproc(f.files));
    theirs += Seconds(start);
  }
  state.counters["ratio"] = theirs / ours;
}
BENCHMARK(BM_XML2HTML)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
