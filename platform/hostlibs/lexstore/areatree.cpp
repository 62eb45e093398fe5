// Walks over a subject-area list by parent keys, bounded by the list's length so that a
// damaged list (a cycle) ends every walk.
#include "platform/hostlibs/lexstore/areatree.h"

#include <map>

#include "platform/hostlibs/lexstore/lexsubjectlist.h"
#include "platform/win/charcase.h"

namespace lexstore {
namespace {

bool IsRootKey(std::string_view parent) { return parent.empty() || SameText(parent, "1root"); }

// Each record's folded key to its folded parent; the first record of a key counts, as the
// list functions find it.
std::map<std::string, std::string> ParentsByKey(const std::vector<SGRecord>& records) {
  std::map<std::string, std::string> parents;
  for (const SGRecord& r : records) {
    const std::string_view parent = Field(r.parent);
    parents.emplace(FoldedKey(Field(r.key)), IsRootKey(parent) ? std::string() : FoldedKey(parent));
  }
  return parents;
}

}  // namespace

std::string FoldedKey(std::string_view key) {
  std::string folded(key);
  for (char& c : folded) c = static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
  return folded;
}

std::set<std::string> UnrootedAreas(const std::vector<SGRecord>& records) {
  const std::map<std::string, std::string> parents = ParentsByKey(records);
  std::set<std::string> unrooted;
  for (const auto& [key, parent] : parents) {
    std::string at = parent;
    std::size_t steps = 0;
    while (!at.empty() && steps <= parents.size()) {
      const auto up = parents.find(at);
      if (up == parents.end()) break;
      at = up->second;
      ++steps;
    }
    if (!at.empty()) unrooted.insert(key);
  }
  return unrooted;
}

std::set<std::string> AreaWithDescendants(const std::vector<SGRecord>& records,
                                          std::string_view key) {
  const std::map<std::string, std::string> parents = ParentsByKey(records);
  std::set<std::string> below{FoldedKey(key)};
  // Each pass adds the children of what is taken; a list of n areas needs at most n passes.
  for (bool grown = true; grown;) {
    grown = false;
    for (const auto& [k, parent] : parents)
      if (!parent.empty() && below.count(parent) != 0 && below.insert(k).second) grown = true;
  }
  return below;
}

}  // namespace lexstore
