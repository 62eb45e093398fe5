// Merge and export of a whole dictionary, against importing the same entries: a source of
// N entries (WF_MERGE_BENCH_ENTRIES, 80,000 unless told) merged automatically (mode 2, new
// entries copied without a dialog) into an empty active dictionary and into one that holds
// every second of them; the active dictionary exported as XML (through the host's entry
// writer, as parlora installs it) and as a spelling list. The baseline is what the word-list
// import does: each entry stored through the edit model in a transaction of its own, the
// log unsynced until the end (bulk durability). Three runs each; seconds, entries per
// second and the ratio to the baseline.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "lexicon/records/globals.h"
#include "apps/parlora/entrywriter/editmodelwriter.h"
#include "platform/classlib/uidriver.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/export/exportexports.h"
#include "shell/merge/mergedlg.h"
#include "shell/merge/mergeexports.h"
#include "support/temp_folder.h"

namespace {

int Entries() {
  const char* text = std::getenv("WF_MERGE_BENCH_ENTRIES");
  const int n = text != nullptr ? std::atoi(text) : 80000;
  return n > 0 ? n : 80000;
}

std::string Headword(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "Wort%06d", i);
  return text;
}

// Stores entries first, first + step, ... below n into slot `dict` as the import stores its
// lines: a transaction each, the log synced once at the end.
void Fill(long handle, int dict, int n, int first, int step) {
  if (LexSetBulkDurability(handle, dict, 1) != 0) std::abort();
  for (int i = first; i < n; i += step) {
    DictBeginTransaction(handle, dict);
    std::string word = Headword(i);
    int unused = 0;
    CEditLemma draft(0, dict, word.data(), &unused);
    CEditSense* sense =
        draft.AddSense(dict, 0, 1, 1, ("word" + std::to_string(i)).c_str(), "", "", 0, "", "");
    if (sense == nullptr || sense->Store(word.data()) != 0) std::abort();
    if (DictEndTransaction(handle, dict) != 0) std::abort();
  }
  if (LexSetBulkDurability(handle, dict, 0) != 0) std::abort();
}

struct Session {
  testsupport::TempFolder folder{"merge_bench"};
  long handle = 0;
  Session() {
    LexCreateSession(&handle);
    for (const auto& [slot, name] : {std::pair{0, "user.lxd"}, std::pair{63, "system.lxd"}}) {
      DictCreateDB(handle, folder.Native(name).c_str(), GetWhichDB());
      LexAttachDictionary(handle, slot, folder.Native(name).c_str(), LEX_OPEN_WRITE);
    }
    SetTransHandle(static_cast<TransHandleType>(handle));
    previousWriter = MemolexSetEntryWriter(&entrywriter::EditModelEntry);
  }
  MemolexEntryWriter previousWriter;
  ~Session() {
    MemolexSetEntryWriter(previousWriter);
    LexCloseSession(handle);
    SetTransHandle(0);
  }
  std::string Source(int n) {
    const std::string path = folder.Native("source.lxd");
    DictCreateDB(handle, path.c_str(), GetWhichDB());
    LexAttachDictionary(handle, 5, path.c_str(), LEX_OPEN_WRITE);
    Fill(handle, 5, n, 0, 1);
    DictCloseDBEx(handle, 5);
    return path;
  }
};

using Clock = std::chrono::steady_clock;

// The baseline's runs so far: every other row reports its time as a multiple of their mean.
double g_importSeconds = 0;
int g_importRuns = 0;

void Report(benchmark::State& state, double seconds, int n) {
  state.SetIterationTime(seconds);
  state.counters["entries/s"] = n / seconds;
  state.counters["seconds"] = seconds;
  if (g_importRuns > 0) state.counters["x import"] = seconds / (g_importSeconds / g_importRuns);
}

void BM_Import(benchmark::State& state) {
  const int n = Entries();
  for (auto _ : state) {
    Session s;
    const auto start = Clock::now();
    Fill(s.handle, 0, n, 0, 1);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    g_importSeconds += seconds;
    ++g_importRuns;
    Report(state, seconds, n);
  }
}

void BM_Merge(benchmark::State& state) {
  const int n = Entries();
  const bool half = state.range(0) != 0;
  for (auto _ : state) {
    Session s;
    const std::string source = s.Source(n);
    if (half) Fill(s.handle, 0, n, 0, 2);
    UiDriver::Current().Reset();
    UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [&](DialogPlayer& p) {
      p.Type(CMergeDlg::kSourceEdit, source).Check(CMergeDlg::kNoEntries).Click(IDOK);
    });
    UiDriver::Current().ExpectMessageBox(IDOK);
    const auto start = Clock::now();
    StartMergeDlg(static_cast<int>(s.handle), nullptr);
    Report(state, std::chrono::duration<double>(Clock::now() - start).count(), n);
    int count = 0;
    DictGetEntryCount(s.handle, 0, "3", &count);
    if (count != n) state.SkipWithError("the merge lost entries");
  }
}

void BM_Export(benchmark::State& state) {
  const int n = Entries();
  const bool xml = state.range(0) != 0;
  for (auto _ : state) {
    Session s;
    Fill(s.handle, 0, n, 0, 1);
    StartExportDlg(static_cast<int>(s.handle), nullptr, nullptr, nullptr);
    DialogPlayer player(*GetExportDlg());
    const std::string out = s.folder.Native(xml ? "out.xml" : "out.dic");
    UiDriver::Current().Reset();
    if (xml) UiDriver::Current().ExpectDialog(0, [](DialogPlayer& p) { p.Click(IDOK); });
    UiDriver::Current().ExpectFileDialog(out);
    if (!xml) UiDriver::Current().ExpectMessageBox(IDOK);
    const auto start = Clock::now();
    player.Click(xml ? CExportDlg::kFile : CExportDlg::kSpelling);
    player.Pump();
    Report(state, std::chrono::duration<double>(Clock::now() - start).count(), n);
    if (GetExportDlg()->GetWrittenState() != 1) state.SkipWithError("nothing was written");
    StopExportDlg(0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto runs = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
  };
  runs(benchmark::RegisterBenchmark("Baseline/Import", BM_Import));
  runs(benchmark::RegisterBenchmark("Merge/IntoEmpty", BM_Merge)->Arg(0));
  runs(benchmark::RegisterBenchmark("Merge/IntoHalf", BM_Merge)->Arg(1));
  runs(benchmark::RegisterBenchmark("Export/Xml", BM_Export)->Arg(1));
  runs(benchmark::RegisterBenchmark("Export/Spelling", BM_Export)->Arg(0));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
