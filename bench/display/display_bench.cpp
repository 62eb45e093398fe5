// 1,000 entries through XMLHelpers::XML2HTML (sheet "Entry.xsl" beside the library) against
// libxslt called directly with the same sheet compiled once, CPU time per round of 1,000.
// The library compiles each sheet once per process too, so the rounds after the first show
// the steady cost; the round count is high enough that a transformation getting slower from
// round to round would show in the mean. One run of the command-line processor xsltproc as a
// child process over the same 1,000 files is timed for information only (its start-up is a
// large part of it).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/cputimes.h"
#include "bench/support/plainxslt.h"
#include "display/xmlhelpers.h"

namespace {

constexpr int kEntries = 1000;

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

void BM_Library(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    for (const std::string& entry : f.entries) {
      XMLHelpers helpers;
      helpers.SetFontSize(4);
      CString html;
      helpers.XML2HTML(CString(entry), html);
      benchmark::DoNotOptimize(html.GetLength());
    }
  }
}

void BM_Plain(benchmark::State& state) {
  Fixture& f = Data();
  const benchsupport::PlainSheet sheet(WF_GLOSSVIEW_SHEET);
  if (!sheet.Ok()) {
    state.SkipWithError("the sheet does not compile");
    return;
  }
  for (auto _ : state) {
    for (const std::string& entry : f.entries) benchmark::DoNotOptimize(sheet.Transform(entry));
  }
}

void BM_XsltprocProcess(benchmark::State& state) {
  Fixture& f = Data();
  const std::string command =
      std::string("xsltproc --nonet \"") + WF_GLOSSVIEW_SHEET + "\"" + f.files;
  for (auto _ : state) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) continue;
    std::size_t total = 0;
    char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) total += n;
    benchmark::DoNotOptimize(total);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Plain/libxslt", BM_Plain)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(20);
  benchmark::RegisterBenchmark("Library/XML2HTML", BM_Library)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(20);
  benchmark::RegisterBenchmark("Info/xsltproc-process", BM_XsltprocProcess)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(2);
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per 1,000 entries\n");
  benchsupport::PrintRatio("XML2HTML", reporter, "Library/XML2HTML", "Plain/libxslt", 1e3, "ms");
  benchmark::Shutdown();
  return 0;
}
