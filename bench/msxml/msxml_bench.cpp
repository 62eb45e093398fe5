// 1,000 entries through the entry style sheet "Entry.xsl": by platform/msxml and by the
// reference processor xsltproc, run as a child process on the same sheet and the same
// entries. The counter "ratio" is xsltproc's time over ours (above 1.0: we are faster).
//
// Two shapes: all entries in one document (one transformation each side); and each entry
// as its own document the way the entry display works (sheet loaded and compiled for every
// entry, as XML2HTML does) beside one xsltproc run over the 1,000 separate files, which
// compiles its sheet once. The second ratio thus includes our per-entry sheet compilation.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/msxml/xsltemplate.h"

namespace {

constexpr int kEntries = 1000;
const std::string kSheet = std::string(WF_HOST_DATA) + "/Entry.xsl";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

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

// One transformation as the entry display makes it: sheet loaded and compiled, entry
// loaded, output into a stream. Returns the output's size.
std::size_t Ours(const std::string& xml) {
  DOMDocument sheet;
  XSLTemplate xslTemplate;
  if (!sheet.load(kSheet) || !xslTemplate.putref_stylesheet(sheet)) return 0;
  DOMDocument entry;
  entry.loadXML(xml);
  MemoryStream stream;
  const auto processor = xslTemplate.createProcessor();
  processor->put_input(entry);
  processor->put_output(stream);
  processor->transform();
  return stream.Size();
}

std::size_t Xsltproc(const std::string& files) {
  const std::string command = "xsltproc --nonet \"" + kSheet + "\"" + files;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return 0;
  std::size_t total = 0;
  char buffer[65536];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) total += n;
  return total;
}

void BM_OneDocument(benchmark::State& state) {
  Fixture& f = Data();
  const std::string allFile = " \"" + (f.folder / "all.xml").string() + "\"";
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(Ours(f.all));
    ours += Seconds(start);
    start = Clock::now();
    benchmark::DoNotOptimize(Xsltproc(allFile));
    theirs += Seconds(start);
  }
  state.counters["ratio"] = theirs / ours;
}
BENCHMARK(BM_OneDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EachEntry(benchmark::State& state) {
  Fixture& f = Data();
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const std::string& entry : f.single) benchmark::DoNotOptimize(Ours(entry));
    ours += Seconds(start);
    start = Clock::now();
    benchmark::DoNotOptimize(Xsltproc(f.singleFiles));
    theirs += Seconds(start);
  }
  state.counters["ratio"] = theirs / ours;
}
BENCHMARK(BM_EachEntry)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
