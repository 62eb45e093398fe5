#include "apps/parlora/headwordlist.h"

#include <algorithm>

#include "lexicon/headwords/lemmalist.h"
#include "platform/hostlibs/lexstore/lexstore.h"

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

std::size_t CommonStart(const std::string& a, const std::string& b) {
  const auto [at, unused] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(at - a.begin());
}

}  // namespace

std::string LowerCase1252(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
      c = static_cast<char>(u + 0x20);
    } else if (u == 0x8A || u == 0x8C || u == 0x8E) {
      c = static_cast<char>(u + 0x10);
    } else if (u == 0x9F) {
      c = static_cast<char>(0xFF);
    }
  }
  return text;
}

std::vector<std::string> HeadwordsFrom(const std::string& start, std::size_t count) {
  if (count == 0) return {};
  CLemmaList list;
  FillDown(list, start, count);
  std::vector<std::string> out = Headwords(list);
  if (out.size() > count) out.resize(count);
  return out;
}

std::vector<std::string> NearestHeadwords(const std::string& word, std::size_t count) {
  if (count == 0 || word.empty()) return {};
  // The engine orders case-insensitively first, so the neighbours in its order are the
  // candidates: those after the word and those before it.
  // A word after the last headword finds none at or after it: a shorter start does.
  CLemmaList list;
  for (std::string start = word; list.GetCount() == 0 && !start.empty(); start.pop_back())
    FillDown(list, start, count);
  if (list.GetCount() == 0) return {};
  list.ExpandListUp(LEX_SET_ALL, static_cast<int>(count));
  const std::vector<std::string> around = Headwords(list);
  const std::string folded = LowerCase1252(word);
  std::vector<std::size_t> shared(around.size());
  for (std::size_t i = 0; i < around.size(); ++i)
    shared[i] = CommonStart(folded, LowerCase1252(around[i]));
  // The longest shared starts win; among equals the engine's order decides.
  std::vector<std::size_t> order(around.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return shared[a] > shared[b]; });
  std::vector<std::size_t> chosen;
  for (const std::size_t i : order) {
    if (shared[i] == 0 || chosen.size() == count) break;
    chosen.push_back(i);
  }
  std::sort(chosen.begin(), chosen.end());
  std::vector<std::string> out;
  for (const std::size_t i : chosen) out.push_back(around[i]);
  return out;
}

}  // namespace parlora
