#include "apps/parlora/similarwords.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include "apps/parlora/headwordlist.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {
namespace {

struct Match {
  int edits;
  std::string headword;
};

// What the visit of one dictionary's headwords needs.
struct Search {
  std::string key;  // of the word looked for
  std::vector<Match>* matches;
};

int Visit(void* context, const char* headword, int length) {
  auto& search = *static_cast<Search*>(context);
  const std::string_view text(headword, static_cast<std::size_t>(length));
  // Written out, a text grows by at most one byte per umlaut: a headword far shorter or
  // longer than the key cannot be near it, and most are dismissed here.
  const auto keyLength = static_cast<long>(search.key.size());
  if (static_cast<long>(text.size()) * 2 + kMaxSpellingEdits < keyLength ||
      static_cast<long>(text.size()) > keyLength + kMaxSpellingEdits)
    return 0;
  const int edits = EditDistance(search.key, SpellingKey(text), kMaxSpellingEdits);
  if (edits <= kMaxSpellingEdits) search.matches->push_back({edits, std::string(text)});
  return 0;
}

}  // namespace

std::string SpellingKey(std::string_view word) {
  const std::string lower = LowerCase1252(std::string(word));
  std::string out;
  out.reserve(lower.size() + 4);
  for (const char c : lower) {
    switch (static_cast<unsigned char>(c)) {
      case 0xE4:
        out += "ae";
        break;
      case 0xF6:
        out += "oe";
        break;
      case 0xFC:
        out += "ue";
        break;
      case 0xDF:
        out += "ss";
        break;
      default:
        out += c;
    }
  }
  return out;
}

int EditDistance(std::string_view a, std::string_view b, int limit) {
  if (std::abs(static_cast<long>(a.size()) - static_cast<long>(b.size())) > limit) return limit + 1;
  // One row of the table at a time; a row whose least value passes the limit ends it.
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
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
  return std::min(row[b.size()], limit + 1);
}

std::vector<std::string> SimilarHeadwords(long handle, const std::string& word, std::size_t count) {
  if (count == 0 || word.empty()) return {};
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  if (DictGetDictList(handle, list.data()) != 0) return {};
  std::vector<Match> matches;
  Search search{SpellingKey(word), &matches};
  for (int dict = 0; dict < LEX_DICT_COUNT; ++dict) {
    if (list[static_cast<std::size_t>(dict)].present != 0)
      LexVisitHeadwords(handle, dict, &Visit, &search);
  }
  std::stable_sort(matches.begin(), matches.end(), [&](const Match& a, const Match& b) {
    if (a.edits != b.edits) return a.edits < b.edits;
    return DictStrCmp(handle, LEX_DICT_ACTIVE, a.headword.data(),
                      static_cast<int>(a.headword.size()), b.headword.data(),
                      static_cast<int>(b.headword.size())) < 0;
  });
  std::vector<std::string> out;
  std::set<std::string> seen;  // a headword of two dictionaries is named once
  for (const Match& m : matches) {
    if (out.size() == count) break;
    if (seen.insert(m.headword).second) out.push_back(m.headword);
  }
  return out;
}

}  // namespace parlora
