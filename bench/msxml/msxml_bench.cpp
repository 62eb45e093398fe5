// 1,000 entries through the entry style sheet "Entry.xsl": by platform/msxml and by libxslt
// called directly, both with the sheet compiled once, CPU time. Two shapes: all entries in
// one document, and each entry as its own document the way the entry display works. For
// information, one run of the command-line processor xsltproc as a child process over the
// same files (its start-up is a large part of it).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/cputimes.h"
#include "bench/support/plainxslt.h"
#include "platform/msxml/xsltemplate.h"

namespace {

constexpr int kEntries = 1000;
const std::string kSheet = std::string(WF_HOST_DATA) + "/Entry.xsl";

// One entry of the look-up window's kind: two senses, three translations with their fields.
std::string EntryBody(int n) {
  const std::string id = std::to_string(n);
  return "<entry transdir=\"0-1\"><sourcelemma>Bank" + id +
         "</sourcelemma>\n"
         "<sense sid=\"" +
         id +
         "1\"><entryid>1</entryid><pos>Substantiv</pos>"
         "<flex><gender>f</gender><plural>B\xC3\xA4nke</plural></flex><subjarea>M\xC3\xB6"
         "bel</subjarea>\n"
         "<trans tid=\"-2-\"><entryid>1.1</entryid><targetlemma>bench</targetlemma><pos>noun</pos>"
         "<vflex>benches</vflex><subjarea>furniture, garden</subjarea>"
         "<descr><descr1>a long seat</descr1></descr></trans>\n"
         "<trans tid=\"-1-\"><entryid>1.2</entryid><targetlemma>pew</targetlemma>"
         "<semtype>seat</semtype></trans></sense>\n"
         "<sense sid=\"" +
         id +
         "2\"><entryid>2</entryid><pos>Verb</pos>"
         "<syntax><simple>transitiv</simple></syntax>"
         "<vsyntax><extended><slot>SUBJ: jemand</slot><slot>DOBJ: "
         "etwas</slot></extended></vsyntax>\n"
         "<trans tid=\"-7-\"><entryid>2.1</entryid><targetlemma>bank on</targetlemma>"
         "<syntax><simple>intransitiv</simple><slotconds>auf + Akk</slotconds>"
         "<slottrans>on sth</slottrans></syntax><tcondition>[belebt]</tcondition>"
         "<descr><but>Aber:</but><descr1>not the river side</descr1></descr></trans>"
         "</sense></entry>\n";
}

struct Fixture {
  std::filesystem::path folder;
  std::string all;                  // one document with every entry
  std::vector<std::string> single;  // each entry as its own document
  std::string singleFiles;          // their paths, quoted, for one command line
};

Fixture& Data() {
  static Fixture* const fixture = [] {
    auto* f = new Fixture;
    f->folder = std::filesystem::temp_directory_path() / "msxml_bench";
    std::filesystem::create_directories(f->folder / "single");
    f->all = "<dict>";
    for (int n = 0; n < kEntries; ++n) {
      f->all += EntryBody(n);
      f->single.push_back("<dict>" + EntryBody(n) + "</dict>");
      const auto path = f->folder / "single" / (std::to_string(n) + ".xml");
      std::ofstream(path, std::ios::binary) << f->single.back();
      f->singleFiles += " \"" + path.string() + "\"";
    }
    f->all += "</dict>";
    std::ofstream(f->folder / "all.xml", std::ios::binary) << f->all;
    return f;
  }();
  return *fixture;
}

// The sheet compiled once through platform/msxml, as the entry display keeps it.
const XSLTemplate& OurSheet() {
  static const XSLTemplate* const sheet = [] {
    auto* t = new XSLTemplate;
    DOMDocument document;
    if (!document.load(kSheet) || !t->putref_stylesheet(document)) std::abort();
    return t;
  }();
  return *sheet;
}

// One transformation: entry loaded, output into a stream. Returns the output's size.
std::size_t Ours(const std::string& xml) {
  DOMDocument entry;
  entry.loadXML(xml);
  MemoryStream stream;
  const auto processor = OurSheet().createProcessor();
  processor->put_input(entry);
  processor->put_output(stream);
  processor->transform();
  return stream.Size();
}

const benchsupport::PlainSheet& PlainOnce() {
  static const benchsupport::PlainSheet sheet(kSheet);
  return sheet;
}

void BM_OursOneDocument(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) benchmark::DoNotOptimize(Ours(f.all));
}

void BM_PlainOneDocument(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) benchmark::DoNotOptimize(PlainOnce().Transform(f.all));
}

void BM_OursEachEntry(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    for (const std::string& entry : f.single) benchmark::DoNotOptimize(Ours(entry));
  }
}

void BM_PlainEachEntry(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    for (const std::string& entry : f.single)
      benchmark::DoNotOptimize(PlainOnce().Transform(entry));
  }
}

void BM_XsltprocEachEntry(benchmark::State& state) {
  Fixture& f = Data();
  const std::string command = "xsltproc --nonet \"" + kSheet + "\"" + f.singleFiles;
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
  if (!PlainOnce().Ok()) return 1;
  benchmark::RegisterBenchmark("Plain/OneDocument", BM_PlainOneDocument)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::RegisterBenchmark("Ours/OneDocument", BM_OursOneDocument)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::RegisterBenchmark("Plain/EachEntry", BM_PlainEachEntry)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::RegisterBenchmark("Ours/EachEntry", BM_OursEachEntry)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::RegisterBenchmark("Info/xsltproc-process", BM_XsltprocEachEntry)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(2);
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per 1,000 entries\n");
  benchsupport::PrintRatio("one document", reporter, "Ours/OneDocument", "Plain/OneDocument", 1e3,
                           "ms");
  benchsupport::PrintRatio("each entry", reporter, "Ours/EachEntry", "Plain/EachEntry", 1e3, "ms");
  benchmark::Shutdown();
  return 0;
}
