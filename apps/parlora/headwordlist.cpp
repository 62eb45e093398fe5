#include "apps/parlora/headwordlist.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "lexicon/headwords/lemmalist.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/win/charcase.h"

namespace parlora {
namespace {

std::vector<std::string> Headwords(const CLemmaList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) out.emplace_back(list.GetEntry(i)->m_Headword.str());
  return out;
}

// The list's page steps count a headword once per dictionary that holds it, so the page may
// come short: it is grown until it is long enough or the dictionaries run out.
void FillDown(CLemmaList& list, const std::string& start, std::size_t count) {
  list.GetListEx(LEX_SET_ALL, start.c_str(), static_cast<int>(count));
  while (list.GetCount() > 0 && static_cast<std::size_t>(list.GetCount()) < count) {
    const int before = list.GetCount();
    const int wanted = static_cast<int>(count) - before;
    if (list.ExpandListDown(LEX_SET_ALL, wanted) != 0 || list.GetCount() == before) break;
  }
}

// Where a walk starts that meets every spelling of start (see LexCollationFloor).
std::string Floor(const std::string& start) {
  char floor[LEX_MAX_HEADWORD] = {};
  return LexCollationFloor(start.c_str(), floor) == 0 ? std::string(floor) : start;
}

std::size_t CommonStart(const std::string& a, const std::string& b) {
  const auto [at, unused] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(at - a.begin());
}

}  // namespace

std::string LowerCase1252(std::string text) {
  for (char& c : text) c = static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
  return text;
}

namespace {

const std::string& NameOf(const std::string& headword) { return headword; }
const std::string& NameOf(const ListedHeadword& listed) { return listed.headword; }

template <class Item>
Item ItemOf(const CLemmaListEntry& entry) {
  if constexpr (std::is_same_v<Item, ListedHeadword>)
    return {entry.m_Headword.str(), entry.m_IndexDamaged, entry.m_IndexEmpty};
  else
    return entry.m_Headword.str();
}

// Up to count headwords from the first at or after seek in the engine's order. The list
// finds a headword it already holds by walking its entries, so one list grown to count
// costs count squared: the headwords are read a page at a time instead, each page from
// the last headword of the one before. Item is a headword, or a ListedHeadword with the
// verdict on its rows.
template <class Item>
std::vector<Item> HeadwordsAt(const std::string& seek, std::size_t count) {
  constexpr bool kJudged = std::is_same_v<Item, ListedHeadword>;
  constexpr std::size_t kPage = 256;
  std::vector<Item> out;
  std::string from = seek;
  while (out.size() < count) {
    // One more than wanted after the first page: the page starts with the headword the
    // previous one ended with. Judging, one more again: a page cut short by its count may
    // end between the dictionaries of its last headword, whose rows are then not all read;
    // that one is taken only from the next page, or when the dictionaries ran out.
    const std::size_t wanted =
        std::min(kPage, count - out.size() + (out.empty() ? 0 : 1)) + (kJudged ? 1 : 0);
    CLemmaList list;
    if constexpr (kJudged) list.JudgeIndexRows();
    FillDown(list, from, wanted);
    std::vector<Item> page;
    page.reserve(static_cast<std::size_t>(list.GetCount()));
    for (int k = 0; k < list.GetCount(); ++k) page.push_back(ItemOf<Item>(*list.GetEntry(k)));
    std::size_t i = 0;
    if (!out.empty() && !page.empty() && NameOf(page.front()) == NameOf(out.back())) {
      if constexpr (kJudged) {
        // Read whole here, from every dictionary.
        out.back().indexDamaged = out.back().indexDamaged || page.front().indexDamaged;
        out.back().indexEmpty = out.back().indexEmpty || page.front().indexEmpty;
      }
      i = 1;
    }
    if (i >= page.size()) break;
    for (; i < page.size() && out.size() < count; ++i) out.push_back(std::move(page[i]));
    if (page.size() < wanted) break;  // the dictionaries ran out
    from = NameOf(out.back());
  }
  return out;
}

}  // namespace

std::vector<std::string> HeadwordsFrom(const std::string& start, std::size_t count) {
  return HeadwordsAt<std::string>(Floor(start), count);
}

std::vector<ListedHeadword> JudgedHeadwordsFrom(const std::string& start, std::size_t count) {
  return HeadwordsAt<ListedHeadword>(Floor(start), count);
}

std::vector<std::string> CaseVariants(const std::string& word) {
  // The spellings of a word stand together in the engine's order, from its floor on; the
  // walk ends at the first headword with other letters.
  constexpr std::size_t kPage = 16;
  const std::string floor = Floor(word);
  const std::string lower = LowerCase1252(word);
  std::vector<std::string> out;
  bool exact = false;
  std::string from = floor;
  for (bool more = true; more;) {
    const std::vector<std::string> page = HeadwordsAt<std::string>(from, kPage);
    more = page.size() == kPage;
    for (const std::string& headword : page) {
      if (Floor(headword) != floor) {
        more = false;
        break;
      }
      if (headword == from && from != floor) continue;  // the last of the previous page
      if (headword == word)
        exact = true;
      else if (LowerCase1252(headword) == lower)
        out.push_back(headword);
    }
    if (more) from = page.back();
  }
  if (exact) out.insert(out.begin(), word);
  return out;
}

std::vector<std::string> NearestHeadwords(const std::string& word, std::size_t count) {
  if (count == 0 || word.empty()) return {};
  // The engine orders case-insensitively first, so the neighbours in its order are the
  // candidates: those after the word and those before it.
  // A word after the last headword finds none at or after it: a shorter start does, and
  // the word then stands after all of them.
  CLemmaList list;
  bool past = false;
  for (std::string start = word; list.GetCount() == 0 && !start.empty(); start.pop_back()) {
    FillDown(list, start, count);
    past = start != word;
  }
  if (list.GetCount() == 0) return {};
  const int below = list.GetCount();
  list.ExpandListUp(LEX_SET_ALL, static_cast<int>(count));
  const std::vector<std::string> around = Headwords(list);
  // Where the word would stand among them.
  const std::size_t at = past ? around.size() : static_cast<std::size_t>(list.GetCount() - below);
  const auto distance = [at](std::size_t i) { return i >= at ? i - at : at - 1 - i; };
  const std::string folded = LowerCase1252(word);
  std::vector<std::size_t> shared(around.size());
  for (std::size_t i = 0; i < around.size(); ++i)
    shared[i] = CommonStart(folded, LowerCase1252(around[i]));
  // The longest shared starts win; among equals the nearer in the engine's order, so a
  // word that shares no start still gets its alphabetical neighbours.
  std::vector<std::size_t> order(around.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (shared[a] != shared[b]) return shared[a] > shared[b];
    return distance(a) < distance(b);
  });
  order.resize(std::min(order.size(), count));
  std::sort(order.begin(), order.end());
  std::vector<std::string> out;
  for (const std::size_t i : order) out.push_back(around[i]);
  return out;
}

}  // namespace parlora
