// "Did you mean" at 10,000, 100,000 and 1,000,000 headwords (made-up German-looking words of
// 4 to 14 letters, some capitalised, some with umlauts or ß, stored by the engine in one
// transaction): parlora's SimilarHeadwords, which reads the spellings the dictionary keeps,
// beside the plain scan it replaced (every headword walked once, its spelling written out and
// compared). Both must name the same words. Each size prints the median CPU time of a round
// of misspelt words for each and the ratio (below 1: faster than the scan).
//
//   suggest_bench [largest size]   e.g. "suggest_bench 100000" for the smaller two only
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "apps/parlora/similarwords.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

constexpr int kRounds = 5;
constexpr std::size_t kSuggestions = 5;

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string MadeUpWord(std::mt19937& random) {
  static constexpr char kLetters[] = "aaabcdeeeefghiiklmnnooprrssttuuwz\xE4\xF6\xFC\xDF";
  std::uniform_int_distribution<int> length(4, 14);
  std::uniform_int_distribution<int> letter(0, sizeof kLetters - 2);
  std::string word;
  const int n = length(random);
  for (int i = 0; i < n; ++i) word += kLetters[letter(random)];
  if (random() % 2 == 0 && word[0] >= 'a' && word[0] <= 'z')
    word[0] = static_cast<char>(word[0] - 32);
  return word;
}

// The scan that SimilarHeadwords did before the engine kept spellings: every headword of
// every dictionary, written out and compared, then the same order.
struct ScanMatch {
  int edits;
  std::string headword;
};

std::vector<std::string> ScanSimilar(long handle, const std::string& word, std::size_t count) {
  struct Search {
    std::string key;
    std::vector<ScanMatch> matches;
  } search{parlora::SpellingKey(word), {}};
  LexVisitHeadwords(
      handle, LEX_DICT_ACTIVE,
      [](void* context, const char* headword, int length) {
        auto& s = *static_cast<Search*>(context);
        const std::string_view text(headword, static_cast<std::size_t>(length));
        const auto keyLength = static_cast<long>(s.key.size());
        if (static_cast<long>(text.size()) * 2 + parlora::kMaxSpellingEdits < keyLength ||
            static_cast<long>(text.size()) > keyLength + parlora::kMaxSpellingEdits)
          return 0;
        const int edits =
            parlora::EditDistance(s.key, parlora::SpellingKey(text), parlora::kMaxSpellingEdits);
        if (edits <= parlora::kMaxSpellingEdits) s.matches.push_back({edits, std::string(text)});
        return 0;
      },
      &search);
  std::stable_sort(search.matches.begin(), search.matches.end(),
                   [&](const ScanMatch& a, const ScanMatch& b) {
                     if (a.edits != b.edits) return a.edits < b.edits;
                     return DictStrCmp(handle, LEX_DICT_ACTIVE, a.headword.data(),
                                       static_cast<int>(a.headword.size()), b.headword.data(),
                                       static_cast<int>(b.headword.size())) < 0;
                   });
  std::vector<std::string> out;
  for (const ScanMatch& m : search.matches) {
    if (out.size() == count) break;
    if (out.empty() || out.back() != m.headword) out.push_back(m.headword);
  }
  return out;
}

// Misspellings of stored words (a letter changed, dropped, added) and words far from all.
std::vector<std::string> Misspellings(const std::vector<std::string>& words) {
  std::mt19937 random(5);
  std::vector<std::string> out = {"Xylophonn", "Strasenbahn", "qqqq"};
  for (int i = 0; i < 9; ++i) {
    std::string word = words[random() % words.size()];
    const std::size_t at = random() % word.size();
    if (i % 3 == 0) word[at] = 'x';
    if (i % 3 == 1) word.erase(at, 1);
    if (i % 3 == 2) word.insert(at, 1, 'e');
    out.push_back(word);
  }
  return out;
}

template <class Suggest>
double MedianRound(const std::vector<std::string>& queries, Suggest suggest) {
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    const double start = CpuSeconds();
    for (const std::string& query : queries) suggest(query);
    times.push_back(CpuSeconds() - start);
  }
  std::nth_element(times.begin(), times.begin() + kRounds / 2, times.end());
  return times[kRounds / 2] / static_cast<double>(queries.size());
}

bool RunSize(const std::filesystem::path& folder, int size) {
  const std::string path = (folder / ("suggest-" + std::to_string(size) + ".lxd")).string();
  long handle = 0;
  if (LexCreateSession(&handle) != 0 || DictCreateDB(handle, path.c_str(), GetWhichDB()) != 0 ||
      LexAttachDictionary(handle, LEX_DICT_ACTIVE, path.c_str(), LEX_OPEN_WRITE) != 0)
    return false;
  std::mt19937 random(61);
  std::vector<std::string> words;
  std::set<std::string> stored;
  LexSetBulkDurability(handle, LEX_DICT_ACTIVE, 1);
  DictBeginTransaction(handle, LEX_DICT_ACTIVE);
  while (static_cast<int>(words.size()) < size) {
    const std::string word = MadeUpWord(random);
    if (!stored.insert(word).second) continue;
    if (DictUpdateLemmaIndexes(handle, LEX_DICT_ACTIVE, word.c_str(), "1") != 0) return false;
    words.push_back(word);
  }
  if (DictEndTransaction(handle, LEX_DICT_ACTIVE) != 0) return false;
  LexSetBulkDurability(handle, LEX_DICT_ACTIVE, 0);

  const std::vector<std::string> queries = Misspellings(words);
  for (const std::string& query : queries) {
    if (parlora::SimilarHeadwords(handle, query, kSuggestions) !=
        ScanSimilar(handle, query, kSuggestions)) {
      std::fprintf(stderr, "the suggestions for %s differ from the scan's\n", query.c_str());
      return false;
    }
  }
  const double kept = MedianRound(
      queries, [&](const std::string& q) { parlora::SimilarHeadwords(handle, q, kSuggestions); });
  const double scan =
      MedianRound(queries, [&](const std::string& q) { ScanSimilar(handle, q, kSuggestions); });
  std::printf(
      "did you mean at %7d headwords: kept spellings %8.3f ms, plain scan %8.3f ms,"
      " ratio %.2f (CPU per word, median of %d rounds)\n",
      size, kept * 1e3, scan * 1e3, kept / scan, kRounds);
  std::fflush(stdout);
  LexCloseSession(handle);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 1000000;
  std::random_device seed;
  const char* root = std::getenv("WF_TEST_TMP");
  const std::filesystem::path folder =
      std::filesystem::path(root != nullptr && *root != '\0'
                                ? root
                                : std::filesystem::temp_directory_path().string()) /
      ("suggest-bench-" + std::to_string(seed()));
  std::filesystem::create_directories(folder);
  bool ok = true;
  for (const int size : {10000, 100000, 1000000}) {
    if (size <= largest && !(ok = RunSize(folder, size))) break;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return ok ? 0 : 1;
}
