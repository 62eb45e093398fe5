// MakeXMLDictionaryEntry in its parts, for 1,000 headwords of the demo dictionary (its
// headwords taken in turn), beside the plain baseline of exports_bench (plaindictionary.h):
//   Library/MakeXMLDictionaryEntry: the whole call, as exports_bench runs it.
//   Parts/EntryLoad:                the same call with a writer that only loads and frees the
//                                   edit model's entry, as parlora's writer loads it.
//   Parts/EntryLoadAndToXml:        the same with a writer that also makes the edit model's
//                                   entry XML (ToXml) and writes nothing.
// The parts run inside the call, so the library's state around them is the real one.
//   Plain/Xml:                      the baseline.
// At the end the CPU time per 1,000 headwords of each against the baseline, and the whole
// call without the entry load: what the entry XML's own road costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/parlora/hostsession.h"
#include "bench/shell/demosession.h"
#include "bench/shell/plaindictionary.h"
#include "bench/support/cputimes.h"
#include "editing/editlemma.h"
#include "platform/classlib/clist.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "shell/renderexports.h"

namespace {

constexpr int kHeadwords = 1000;

struct Fixture {
  benchdemo::DemoSession demo;
  std::vector<std::string> words = demo.Headwords();
  benchdemo::PlainDictionary plain{PARLORA_DEMO_DICTIONARY};

  std::size_t LibraryXml(std::size_t i) const {
    const parlora::HostSession& session = demo.Session();
    CStringList list;
    list.AddTail(CString(words[i]));
    CString xml;
    CStringList* missing = nullptr;
    MakeXMLDictionaryEntry(session.Handle(), session.Value(), &list, xml, &missing);
    return static_cast<std::size_t>(xml.GetLength());
  }
};

Fixture& TheFixture() {
  static Fixture fixture;  // made once: the library runs each benchmark more than once
  return fixture;
}

// A writer that loads the entry as parlora's writer does, with toXml also makes its entry
// XML, and writes no entry.
MemolexEntryWriter PartWriter(bool toXml) {
  return [toXml](const CString& headword,
                 const MemolexSettings& settings) -> std::optional<CString> {
    std::string word = headword.str();
    int result = -1;
    CEditLemma entry(settings.languagePair, settings.dictionarySelector, word.data(), &result);
    if (result == 0 && toXml) {
      const int language = settings.interfaceLanguage >= 10000 ? settings.interfaceLanguage / 10000
                                                               : settings.interfaceLanguage;
      const int uiOffset = language > 0 && language < 10 ? language * 10000 : 0;
      benchmark::DoNotOptimize(entry.ToXml(0, settings.sourceMask, settings.targetMask, uiOffset));
    }
    return std::nullopt;
  };
}

template <class Make>
void Run(benchmark::State& state, Make make) {
  Fixture& f = TheFixture();
  if (f.words.empty()) {
    state.SkipWithError("the demo dictionary has no headwords");
    return;
  }
  std::size_t made = 0;
  for (auto _ : state) {
    for (int n = 0; n < kHeadwords; ++n)
      made += make(f, static_cast<std::size_t>(n) % f.words.size());
  }
  benchmark::DoNotOptimize(made);
}

void BM_Library_MakeXMLDictionaryEntry(benchmark::State& state) {
  Run(state, [](Fixture& f, std::size_t i) { return f.LibraryXml(i); });
}

// The call with a part's writer in place of parlora's, which comes back afterwards.
void RunPart(benchmark::State& state, bool toXml) {
  TheFixture();  // its session installs parlora's writer
  const MemolexEntryWriter writer = MemolexSetEntryWriter(PartWriter(toXml));
  Run(state, [](Fixture& f, std::size_t i) { return f.LibraryXml(i); });
  MemolexSetEntryWriter(writer);
}

void BM_Parts_EntryLoad(benchmark::State& state) { RunPart(state, false); }

void BM_Parts_EntryLoadAndToXml(benchmark::State& state) { RunPart(state, true); }

void BM_Plain_Xml(benchmark::State& state) {
  Run(state, [](Fixture& f, std::size_t i) {
    return benchdemo::PlainXml(f.words[i], f.plain.Read(f.words[i])).size();
  });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Plain/Xml", BM_Plain_Xml)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Library/MakeXMLDictionaryEntry", BM_Library_MakeXMLDictionaryEntry)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Parts/EntryLoad", BM_Parts_EntryLoad)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Parts/EntryLoadAndToXml", BM_Parts_EntryLoadAndToXml)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per 1,000 headwords\n");
  for (const char* name :
       {"Library/MakeXMLDictionaryEntry", "Parts/EntryLoad", "Parts/EntryLoadAndToXml"}) {
    benchsupport::PrintRatio(name, reporter, name, "Plain/Xml", 1e3, "ms");
  }
  const double plain = reporter.Seconds("Plain/Xml");
  const double road =
      reporter.Seconds("Library/MakeXMLDictionaryEntry") - reporter.Seconds("Parts/EntryLoad");
  if (plain > 0) {
    std::printf("MakeXMLDictionaryEntry without the entry load: %.3f ms, ratio %.2f\n", road * 1e3,
                road / plain);
  }
  benchmark::Shutdown();
  return 0;
}
