/*
 * Gathers suggestions for a word by letting the engine visit near headwords in each dictionary
 * present, then sorts the pooled matches and drops repeats. EditDistance stands apart: the search
 * takes its edit counts from the engine.
 */
#include "apps/parlora/similarwords.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include "platform/hostlibs/lexstore/lexspelling.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {
namespace {

struct Match {
  int edits;
  std::string headword;
};

int Collect(void* context, const char* headword, int length, int edits) {
  static_cast<std::vector<Match>*>(context)->push_back(
      {edits, std::string(headword, static_cast<std::size_t>(length))});
  return 0;
}

}  // namespace

std::string SpellingKey(std::string_view word) { return lexstore::SpellingKey(word); }

// Compares bytes as given, so case and umlauts count unless both texts went through SpellingKey
// first. "haus" against "hsus" with limit 2 gives 1.
int EditDistance(std::string_view a, std::string_view b, int limit) {
  // The length difference is the least number of edits possible: 2 letters against 5 with limit 2
  // gives 3 at once.
  if (std::abs(static_cast<long>(a.size()) - static_cast<long>(b.size())) > limit) return limit + 1;
  // One row of the table at a time; a row whose least value passes the limit ends it.
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value one column to the left, which row[j - 1] no longer has once
    // overwritten.
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    int least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least > limit) return limit + 1;
  }
  // The last cell can pass the limit even when the row's least value did not, hence the cap.
  return std::min(row[b.size()], limit + 1);
}

std::vector<std::string> SimilarHeadwords(long handle, const std::string& word, std::size_t count,
                                          std::string* damaged) {
  if (count == 0 || word.empty()) return {};
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  if (DictGetDictList(handle, list.data()) != 0) return {};
  std::vector<Match> matches;
  for (int dict = 0; dict < LEX_DICT_COUNT; ++dict) {
    if (list[static_cast<std::size_t>(dict)].present == 0) continue;
    const int rc =
        LexVisitSimilarHeadwords(handle, dict, word.c_str(), kMaxSpellingEdits, &Collect, &matches);
    // The engine's cursor stands on the headword the index hides.
    std::array<char, LEX_MAX_HEADWORD> hidden{};
    // When several dictionaries are damaged, the headword of the last one visited is what the
    // caller gets.
    if (rc == LEX_E_FORMAT && damaged != nullptr &&
        LexGetCursor(handle, dict, hidden.data()) == LEX_OK)
      *damaged = hidden.data();
  }
  // Sorting precedes the removal of repeats, so a headword found twice keeps its nearest place.
  std::stable_sort(matches.begin(), matches.end(), [&](const Match& a, const Match& b) {
    if (a.edits != b.edits) return a.edits < b.edits;
    return DictStrCmp(handle, LEX_DICT_ACTIVE, a.headword.data(),
                      static_cast<int>(a.headword.size()), b.headword.data(),
                      static_cast<int>(b.headword.size())) < 0;
  });
  std::vector<std::string> out;
  std::set<std::string> seen;  // a headword of two dictionaries is named once
  for (const Match& m : matches) {
    // Counts distinct headwords, so repeats use up none of the places asked for.
    if (out.size() == count) break;
    if (seen.insert(m.headword).second) out.push_back(m.headword);
  }
  return out;
}

}  // namespace parlora
