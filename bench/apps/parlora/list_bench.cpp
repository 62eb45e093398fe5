// parlora list on a dictionary of 100,000 entries (made by the benchmark through `parlora
// import`: made-up headwords of five parts of speech, one to three translations each),
// listing 20 (the default), 1,000 and 100,000 headwords:
//   List/Plain/N:       the listing's read of the headwords alone (HeadwordsFrom), which is
//                       what list cost before it named damaged entries: the baseline
//   List/Judged/N:      the listing as `list` runs it: each headword's lemma-index rows read
//                       with it in the walk and judged by the readers' rule for such a
//                       row (JudgedHeadwordsFrom, ListedEntryDamaged)
//   List/PlainRows/N:   the same headwords with all the rows an entry's load reads (each
//                       dictionary's index, each key's source parts, each part's
//                       translations and description) read through the engine without
//                       parsing or judging them: what judging from every record costs at
//                       the least, one look-up at a time
//   List/Records/N:     each headword's entry judged from all its records
//                       (EntryReadsDamaged), as list did before it judged its own rows
//   List/EntryModel/N:  the same judgement by loading each entry into the edit model, as
//                       list once did, for comparison
// At the end the CPU time of each and the ratios to the baselines.
// WF_LIST_BENCH_ENTRIES sets the size of the dictionary.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "apps/parlora/damagedentry.h"
#include "apps/parlora/headwordlist.h"
#include "apps/parlora/hostsession.h"
#include "bench/support/childruns.h"
#include "bench/support/cputimes.h"
#include "bench/support/syllablewords.h"
#include "editing/editlemma.h"
#include "editing/entrydamage.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

const std::size_t kCounts[] = {20, 1000, 100000};

int Entries() {
  const char* text = std::getenv("WF_LIST_BENCH_ENTRIES");
  const int n = text != nullptr ? std::atoi(text) : 100000;
  return n > 0 ? n : 100000;
}

std::vector<std::string> Lines(int headwords) {
  static const char* const kPos[] = {"n", "propn", "v", "adj", "adv"};
  std::mt19937 rng(20261217);
  std::set<std::string> sources;
  std::vector<std::string> lines;
  while (static_cast<int>(sources.size()) < headwords) {
    const int pos = static_cast<int>(rng() % 5);
    const std::string source =
        benchsupport::SyllableWord(rng, 3 + static_cast<int>(rng() % 3), pos < 2);
    if (!sources.insert(source).second) continue;
    const int translations = 1 + static_cast<int>(rng() % 3);
    for (int t = 0; t < translations; ++t) {
      lines.push_back(source + "@@@" +
                      benchsupport::SyllableWord(rng, 1 + static_cast<int>(rng() % 3), false) +
                      std::to_string(t) + "@@@" + kPos[pos]);
    }
  }
  return lines;
}

struct Fixture {
  std::filesystem::path folder;
  std::unique_ptr<benchsupport::PrivateConfigEnvironment> env;
  std::unique_ptr<parlora::HostSession> session;
  bool ok = false;

  Fixture() {
    std::random_device seed;
    folder = std::filesystem::temp_directory_path() /
             ("list-bench-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    env = std::make_unique<benchsupport::PrivateConfigEnvironment>(folder / "config");
    const std::filesystem::path list = folder / "list.txt";
    {
      std::ofstream out(list, std::ios::binary);
      for (const std::string& line : Lines(Entries())) out << line << '\n';
    }
    const std::string dictionary = (folder / "big.lxd").string();
    const benchsupport::ChildTimes made =
        benchsupport::RunChild({PARLORA_PROGRAM, "--user-dict", (folder / "user.lxd").string(),
                                "import", list.string(), "--dict", dictionary, "--run"},
                               env->get());
    ok = made.ok;
    if (!ok) return;
    session = std::make_unique<parlora::HostSession>(
        parlora::MakeSessionPaths(PARLORA_DEMO_DICTIONARY, dictionary), 0);
  }
  ~Fixture() {
    session.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_Plain(benchmark::State& state, std::size_t count) {
  if (!TheFixture().ok) return state.SkipWithError("the dictionary could not be made");
  std::size_t n = 0;
  for (auto _ : state) n += parlora::HeadwordsFrom("", count).size();
  benchmark::DoNotOptimize(n);
}

// The rows of headword's entry in dictionary d, read plainly; how many were found.
int PlainRows(long handle, int d, const std::string& headword, std::vector<char>& text) {
  std::vector<char> index(LEX_MAX_INDEX);
  if (DictGetLemmaIndexes(handle, d, headword.c_str(), LEX_MODE_EXACT, index.data(), nullptr) != 0)
    return 0;
  int rows = 1;
  const std::string all(index.data());
  std::string lastKey;
  for (std::size_t start = 0; start < all.size();) {
    std::size_t end = all.find('\x02', start);
    if (end == std::string::npos) end = all.size();
    const std::string entry = all.substr(start, end - start);
    start = end + 1;
    const std::size_t mark = entry.find('\x01');
    if (mark == std::string::npos) continue;
    const std::string key = entry.substr(0, mark);
    const int number = std::atoi(entry.c_str() + mark + 1);
    if (key != lastKey)
      rows += DictGetSourcePartsChar(handle, d, LEX_MODE_EXACT, key.c_str(), text.data(), 0) == 0;
    lastKey = key;
    rows += DictGetTransferPartsChar(handle, d, number, text.data()) == 0;
    rows += DictGetSourceDescription(handle, d, key.c_str(), number, text.data()) == 0;
  }
  return rows;
}

void BM_PlainRows(benchmark::State& state, std::size_t count) {
  Fixture& fixture = TheFixture();
  if (!fixture.ok) return state.SkipWithError("the dictionary could not be made");
  const long handle = fixture.session->Handle();
  std::vector<char> text(1 << 16);
  std::size_t rows = 0;
  for (auto _ : state) {
    LexBeginReads(handle);
    const std::vector<std::string> headwords = parlora::HeadwordsFrom("", count);
    for (const std::string& headword : headwords) {
      rows += PlainRows(handle, LEX_DICT_SYSTEM, headword, text);
      rows += PlainRows(handle, LEX_DICT_ACTIVE, headword, text);
    }
    LexEndReads(handle);
  }
  benchmark::DoNotOptimize(rows);
}

void BM_Judged(benchmark::State& state, std::size_t count) {
  Fixture& fixture = TheFixture();
  if (!fixture.ok) return state.SkipWithError("the dictionary could not be made");
  std::size_t damaged = 0;
  for (auto _ : state) {
    // As list reads them: one snapshot for the headwords and what is judged.
    LexBeginReads(fixture.session->Handle());
    for (const parlora::ListedHeadword& listed : parlora::JudgedHeadwordsFrom("", count))
      damaged += parlora::ListedEntryDamaged(*fixture.session, listed);
    LexEndReads(fixture.session->Handle());
  }
  if (damaged != 0) state.SkipWithError("an entry read as damaged");
}

void BM_Records(benchmark::State& state, std::size_t count) {
  Fixture& fixture = TheFixture();
  if (!fixture.ok) return state.SkipWithError("the dictionary could not be made");
  std::size_t damaged = 0;
  for (auto _ : state) {
    LexBeginReads(fixture.session->Handle());
    const std::vector<std::string> headwords = parlora::HeadwordsFrom("", count);
    for (const std::string& headword : headwords)
      damaged += parlora::EntryReadsDamaged(*fixture.session, headword);
    LexEndReads(fixture.session->Handle());
  }
  if (damaged != 0) state.SkipWithError("an entry read as damaged");
}

void BM_EntryModel(benchmark::State& state, std::size_t count) {
  Fixture& fixture = TheFixture();
  if (!fixture.ok) return state.SkipWithError("the dictionary could not be made");
  std::size_t damaged = 0;
  for (auto _ : state) {
    for (const std::string& headword : parlora::HeadwordsFrom("", count)) {
      int result = -1;
      std::string word = headword;
      const CEditLemma entry(fixture.session->LanguagePair(), fixture.session->Value(), word.data(),
                             &result);
      damaged += result == LEX_E_FORMAT || (result == 0 && UnreadableSenses(entry) > 0);
    }
  }
  if (damaged != 0) state.SkipWithError("an entry read as damaged");
}

}  // namespace

int main(int argc, char** argv) {
  for (const std::size_t count : kCounts) {
    const std::string n = std::to_string(count);
    benchmark::RegisterBenchmark(("List/Plain/" + n).c_str(), BM_Plain, count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("List/Judged/" + n).c_str(), BM_Judged, count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("List/PlainRows/" + n).c_str(), BM_PlainRows, count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("List/Records/" + n).c_str(), BM_Records, count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("List/EntryModel/" + n).c_str(), BM_EntryModel, count)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time of list on a dictionary of %d entries\n", Entries());
  for (const std::size_t count : kCounts) {
    const std::string n = std::to_string(count);
    const std::string what = "list --count " + n;
    benchsupport::PrintRatio((what + ", judged").c_str(), reporter, "List/Judged/" + n,
                             "List/Plain/" + n, 1e3, "ms");
    benchsupport::PrintRatio((what + ", every record read plainly").c_str(), reporter,
                             "List/PlainRows/" + n, "List/Plain/" + n, 1e3, "ms");
    benchsupport::PrintRatio((what + ", judged from every record").c_str(), reporter,
                             "List/Records/" + n, "List/Plain/" + n, 1e3, "ms");
    benchsupport::PrintRatio((what + ", entry model").c_str(), reporter, "List/EntryModel/" + n,
                             "List/Plain/" + n, 1e3, "ms");
  }
  benchmark::Shutdown();
  return 0;
}
