// The rendering exports as the host calls them, for 1,000 headwords of the demo dictionary
// (its headwords taken in turn), against the same content read straight from the
// dictionary file with SQLite and written with string appends (plaindictionary.h):
//   Library/HtmlExport:             HtmlExport into a buffer sized beforehand with
//                                   HtmlExportGetLength, as the host sizes it.
//   Library/MakeXMLDictionaryEntry: one word per call, through Memolex and parlora's writer.
//   Plain/Html, Plain/Xml:          the baseline.
// Before timing, every translation the baseline reads must appear in the library's texts.
// The baseline does less than the library: it reads three rows per headword, while the
// library also reads each sense's and each translation's description, reads in one snapshot,
// probes the entry's lock and computes what its page shows beyond the rows (inflections,
// syntax, labels; German verbs through the segmenter, whose files sit beside the program).
// At the end the CPU time per 1,000 headwords of each pair and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/parlora/hostsession.h"
#include "bench/shell/demosession.h"
#include "bench/shell/plaindictionary.h"
#include "bench/support/cputimes.h"
#include "platform/classlib/clist.h"
#include "shell/renderexports.h"

namespace {

constexpr int kHeadwords = 1000;
constexpr int kPageSlack = 4096;  // page head and foot around HtmlExportGetLength's text

struct Fixture {
  benchdemo::DemoSession demo;
  std::vector<std::string> words = demo.Headwords();
  benchdemo::PlainDictionary plain{PARLORA_DEMO_DICTIONARY};
  std::vector<std::vector<char>> buffers;  // per headword, sized for its page

  Fixture() {
    const parlora::HostSession& session = demo.Session();
    for (std::string& word : words) {
      const int length = HtmlExportGetLength(session.Handle(), session.Value(), word.data());
      buffers.emplace_back(static_cast<std::size_t>(length) + word.size() * 6 + kPageSlack, '\0');
    }
  }
};

Fixture& TheFixture() {
  static Fixture fixture;  // made once: the library runs each benchmark more than once
  return fixture;
}

std::string LibraryPage(Fixture& f, std::size_t i) {
  const parlora::HostSession& session = f.demo.Session();
  HtmlExport(session.Handle(), session.Value(), f.words[i].data(), f.buffers[i].data());
  return f.buffers[i].data();
}

std::string LibraryXml(Fixture& f, std::size_t i) {
  const parlora::HostSession& session = f.demo.Session();
  CStringList list;
  list.AddTail(CString(f.words[i]));
  CString xml;
  CStringList* missing = nullptr;
  MakeXMLDictionaryEntry(session.Handle(), session.Value(), &list, xml, &missing);
  return xml.str();
}

bool Plain(char c) { return c != '&' && c != '<' && c != '>' && c != '"' && c != '\''; }

// The baseline reads what the library shows: each translation is in the library's text.
bool SameContent(Fixture& f, std::string (*library)(Fixture&, std::size_t)) {
  if (f.words.empty()) return false;
  for (std::size_t i = 0; i < f.words.size(); ++i) {
    const std::string text = library(f, i);
    for (const benchdemo::PlainSense& sense : f.plain.Read(f.words[i])) {
      for (const std::string& translation : sense.translations) {
        bool simple = true;
        for (const char c : translation) simple = simple && Plain(c);
        if (simple && text.find(translation) == std::string::npos) {
          std::fprintf(stderr, "%s: \"%s\" missing\n", f.words[i].c_str(), translation.c_str());
          return false;
        }
      }
    }
  }
  return true;
}

template <class Render>
void Run(benchmark::State& state, Render render) {
  Fixture& f = TheFixture();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (int n = 0; n < kHeadwords; ++n) {
      const std::string text = render(f, static_cast<std::size_t>(n) % f.words.size());
      bytes += text.size();
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Library_HtmlExport(benchmark::State& state) {
  if (!SameContent(TheFixture(), &LibraryPage)) {
    state.SkipWithError("the library's page lacks translations the dictionary holds");
    return;
  }
  Run(state, &LibraryPage);
}

void BM_Library_MakeXMLDictionaryEntry(benchmark::State& state) {
  if (!SameContent(TheFixture(), &LibraryXml)) {
    state.SkipWithError("the library's XML lacks translations the dictionary holds");
    return;
  }
  Run(state, &LibraryXml);
}

void BM_Plain_Html(benchmark::State& state) {
  Run(state, [](Fixture& f, std::size_t i) {
    return benchdemo::PlainPage(f.words[i], f.plain.Read(f.words[i]));
  });
}

void BM_Plain_Xml(benchmark::State& state) {
  Run(state, [](Fixture& f, std::size_t i) {
    return benchdemo::PlainXml(f.words[i], f.plain.Read(f.words[i]));
  });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Plain/Html", BM_Plain_Html)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Library/HtmlExport", BM_Library_HtmlExport)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Plain/Xml", BM_Plain_Xml)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Library/MakeXMLDictionaryEntry", BM_Library_MakeXMLDictionaryEntry)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per 1,000 headwords\n");
  benchsupport::PrintRatio("HtmlExport", reporter, "Library/HtmlExport", "Plain/Html", 1e3, "ms");
  benchsupport::PrintRatio("MakeXMLDictionaryEntry", reporter, "Library/MakeXMLDictionaryEntry",
                           "Plain/Xml", 1e3, "ms");
  benchmark::Shutdown();
  return 0;
}
