// `parlora look` over every headword of the demo dictionary, step by step, beside the
// library's own rendering of the same words:
//   Look/Xml:          the entry XML from Memolex (parlora's writer over the edit model)
//   Look/Transform:    Glossview's style sheet turning that XML into the entry page
//   Look/ControlLoad:  the page loaded into the rich-text control and its text taken out
//   Look/Whole:        the three in a row, as the command runs them
//   Library/HtmlExport: HtmlExport of the same words (buffer sized beforehand)
// At the end the CPU time per pass over all headwords and the ratio of the whole look-up to
// HtmlExport.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/parlora/entryview.h"
#include "apps/parlora/hostsession.h"
#include "bench/shell/demosession.h"
#include "bench/support/cputimes.h"
#include "shell/renderexports.h"

namespace {

constexpr int kPageSlack = 4096;

struct Fixture {
  benchdemo::DemoSession demo;
  std::vector<std::string> words = demo.Headwords();
  std::vector<CString> xml;
  std::vector<CString> html;
  std::vector<std::vector<char>> buffers;

  Fixture() {
    const parlora::HostSession& session = demo.Session();
    for (std::string& word : words) {
      xml.push_back(parlora::BuildEntryXml(session, CString(word)).value_or(CString()));
      html.push_back(parlora::EntryHtml(xml.back()));
      const int length = HtmlExportGetLength(session.Handle(), session.Value(), word.data());
      buffers.emplace_back(static_cast<std::size_t>(length) + word.size() * 6 + kPageSlack, '\0');
    }
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

template <class Step>
void Run(benchmark::State& state, Step step) {
  Fixture& f = TheFixture();
  if (f.words.empty()) {
    state.SkipWithError("the demo dictionary holds no headword");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.words.size(); ++i) bytes += step(f, i);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Look_Xml(benchmark::State& state) {
  Run(state, [](Fixture& f, std::size_t i) {
    const std::optional<CString> xml =
        parlora::BuildEntryXml(f.demo.Session(), CString(f.words[i]));
    return xml ? static_cast<std::size_t>(xml->GetLength()) : 0;
  });
}

void BM_Look_Transform(benchmark::State& state) {
  Run(state, [](Fixture& f, std::size_t i) {
    return static_cast<std::size_t>(parlora::EntryHtml(f.xml[i]).GetLength());
  });
}

void BM_Look_ControlLoad(benchmark::State& state) {
  Run(state, [](Fixture& f, std::size_t i) { return parlora::ControlText(f.html[i]).size(); });
}

void BM_Look_Whole(benchmark::State& state) {
  Run(state, [](Fixture& f, std::size_t i) {
    const std::optional<CString> xml =
        parlora::BuildEntryXml(f.demo.Session(), CString(f.words[i]));
    return xml ? parlora::ControlText(parlora::EntryHtml(*xml)).size() : 0;
  });
}

void BM_Library_HtmlExport(benchmark::State& state) {
  Run(state, [](Fixture& f, std::size_t i) {
    const parlora::HostSession& session = f.demo.Session();
    HtmlExport(session.Handle(), session.Value(), f.words[i].data(), f.buffers[i].data());
    return std::string_view(f.buffers[i].data()).size();
  });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Look/Xml", BM_Look_Xml)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Look/Transform", BM_Look_Transform)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Look/ControlLoad", BM_Look_ControlLoad)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Look/Whole", BM_Look_Whole)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Library/HtmlExport", BM_Library_HtmlExport)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time over the %zu demo headwords\n", TheFixture().words.size());
  benchsupport::PrintRatio("look", reporter, "Look/Whole", "Library/HtmlExport", 1e3, "ms");
  benchmark::Shutdown();
  return 0;
}
