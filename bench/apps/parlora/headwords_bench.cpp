// parlora's headword reading on a dictionary of 225,000 headwords (made by the benchmark:
// German-looking words of 4 to 14 letters, some capitalised, some with umlauts), beside the
// plain way of doing the same with the engine:
//   List/Parlora:     `list --count 100000` (HeadwordsFrom over both dictionaries)
//   List/EngineWalk:  100,000 steps of the engine's cursor over the big dictionary alone
//   Suggest/Parlora:  "did you mean" for a word no dictionary holds (SimilarHeadwords)
//   Suggest/Vector:   the same edit-distance test over the headwords held in memory
// At the end the CPU time of each and the ratios to the plain way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "apps/parlora/headwordlist.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/similarwords.h"
#include "bench/support/cputimes.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

// Entries the fixture adds to the active dictionary; the list benchmark that reads both
// dictionaries has the demo's headwords to pass as well.
constexpr int kHeadwords = 225000;
constexpr std::size_t kListed = 100000;
// No made-up word can equal this one: kLetters has neither x nor y.
constexpr char kUnknown[] = "Xylophonn";

// Letters repeated in kLetters are drawn more often, e among them four times as often as b.
std::string MadeUpWord(std::mt19937& random) {
  static constexpr char kLetters[] = "aaabcdeeeefghiiklmnnooprrssttuuwz\xE4\xF6\xFC";
  std::uniform_int_distribution<int> length(4, 14);
  // The upper bound is inclusive and sizeof counts the closing null: 36 letters give a size of 37,
  // so the last index is 35.
  std::uniform_int_distribution<int> letter(0, sizeof kLetters - 2);
  std::string word;
  const int n = length(random);
  for (int i = 0; i < n; ++i) word += kLetters[letter(random)];
  // In this single-byte encoding the capital lies 32 below the small letter for the umlauts too:
  // 0xE4 becomes 0xC4, just as 97 (a) becomes 65 (A).
  if (random() % 2 == 0) word[0] = static_cast<char>(word[0] - 32);
  return word;
}

struct Fixture {
  std::filesystem::path folder;
  std::unique_ptr<parlora::HostSession> session;
  std::vector<std::string> words;

  Fixture() {
    std::random_device seed;
    folder = std::filesystem::temp_directory_path() /
             ("headwords-bench-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    session = std::make_unique<parlora::HostSession>(
        parlora::MakeSessionPaths(PARLORA_DEMO_DICTIONARY, (folder / "user.lxd").string()), 0);
    const long handle = session->Handle();
    // The fixed seed repeats the same words from run to run, so timings stay comparable; only the
    // folder's name is random.
    std::mt19937 random(61);
    DictBeginTransaction(handle, LEX_DICT_ACTIVE);
    // Counts accepted words, not attempts: a word already present is skipped and another drawn, so
    // the vector ends with exactly kHeadwords distinct words.
    while (static_cast<int>(words.size()) < kHeadwords) {
      const std::string word = MadeUpWord(random);
      if (DoesLemmaExist(handle, LEX_DICT_ACTIVE, word.c_str()) != 0) continue;
      DictUpdateLemmaIndexes(handle, LEX_DICT_ACTIVE, word.c_str(), "1");
      words.push_back(word);
    }
    DictEndTransaction(handle, LEX_DICT_ACTIVE);
  }
  ~Fixture() {
    // The session goes before the folder that holds its user dictionary.
    session.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// Built on the first call and shared by the benchmarks after that. Each of them calls it ahead of
// its timed loop, which keeps the filling of the dictionary out of the measurement.
Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_List_Parlora(benchmark::State& state) {
  // Called only for its effect: HeadwordsFrom takes no handle, yet the session has to be open by
  // then.
  TheFixture();
  std::size_t n = 0;
  for (auto _ : state) n += parlora::HeadwordsFrom("", kListed).size();
  benchmark::DoNotOptimize(n);
}

void BM_List_EngineWalk(benchmark::State& state) {
  const long handle = TheFixture().session->Handle();
  std::size_t n = 0;
  for (auto _ : state) {
    char index[LEX_MAX_INDEX] = {};
    char headword[LEX_MAX_HEADWORD] = {};
    // An empty headword with at-or-after starts the walk at the first entry; each pass starts over
    // from there.
    int result =
        DictGetLemmaIndexes(handle, LEX_DICT_ACTIVE, "", LEX_MODE_AT_OR_AFTER, index, headword);
    // The headword in hand is counted before the next is fetched, so a failed first look-up counts
    // nothing and the end of the dictionary stops the walk early.
    for (std::size_t i = 0; result == 0 && i < kListed; ++i) {
      ++n;
      result = DictGetNextLemmaIndexes(handle, LEX_DICT_ACTIVE, index, headword);
    }
  }
  benchmark::DoNotOptimize(n);
}

void BM_Suggest_Parlora(benchmark::State& state) {
  const long handle = TheFixture().session->Handle();
  std::size_t n = 0;
  for (auto _ : state) n += parlora::SimilarHeadwords(handle, kUnknown, 5).size();
  benchmark::DoNotOptimize(n);
}

void BM_Suggest_Vector(benchmark::State& state) {
  const std::vector<std::string>& words = TheFixture().words;
  // The unknown word's key is made once, outside the timing, while each dictionary word's key is
  // made anew inside it.
  const std::string key = parlora::SpellingKey(kUnknown);
  std::size_t n = 0;
  for (auto _ : state) {
    for (const std::string& word : words)
      n += parlora::EditDistance(key, parlora::SpellingKey(word), parlora::kMaxSpellingEdits) <=
           parlora::kMaxSpellingEdits;
  }
  benchmark::DoNotOptimize(n);
}

}  // namespace

int main(int argc, char** argv) {
  // The names registered here are the ones PrintRatio looks up below, so both must change
  // together.
  benchmark::RegisterBenchmark("List/Parlora", BM_List_Parlora)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("List/EngineWalk", BM_List_EngineWalk)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Suggest/Parlora", BM_Suggest_Parlora)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Suggest/Vector", BM_Suggest_Vector)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchsupport::CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time on a dictionary of %d headwords\n", kHeadwords);
  benchsupport::PrintRatio("list 100000", reporter, "List/Parlora", "List/EngineWalk", 1e3, "ms");
  benchsupport::PrintRatio("did you mean", reporter, "Suggest/Parlora", "Suggest/Vector", 1e3,
                           "ms");
  benchmark::Shutdown();
  return 0;
}
