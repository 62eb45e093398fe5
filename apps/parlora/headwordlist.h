#pragma once
// The headwords of every dictionary of the session, read through the entry model's headword
// list (CLemmaList) in the engine's order, and the nearest ones to a word no dictionary
// holds. Texts are Windows-1252.

#include <cstddef>
#include <string>
#include <vector>

namespace parlora {

// Up to count headwords from the first that is not before start without regard to case
// ("" for the beginning): "haus" starts at "Haus".
std::vector<std::string> HeadwordsFrom(const std::string& start, std::size_t count);

// A headword of the list with the verdict on its lemma-index rows (one per dictionary that
// holds it), judged by the rule every reader of an entry applies to such a row.
struct ListedHeadword {
  std::string headword;
  bool indexDamaged = false;  // a row reads as damaged
  // A row's index is empty: the entry is damaged when a part filed under the headword is
  // stored, which only a reader of its records can tell.
  bool indexEmpty = false;
};

// As HeadwordsFrom, each headword with the verdict on its rows, read with it in the walk.
std::vector<ListedHeadword> JudgedHeadwordsFrom(const std::string& start, std::size_t count);

// The headwords that differ from word only in case ("haus": "Haus", "HAUS"), word itself
// first when a dictionary holds it, the others in the engine's order. Empty when none.
std::vector<std::string> CaseVariants(const std::string& word);

// Up to count headwords around word, in the engine's order: those that share the longest
// start with it (compared case-insensitively) first, then its nearest neighbours. Empty
// only when the dictionaries hold no headword.
std::vector<std::string> NearestHeadwords(const std::string& word, std::size_t count);

// The Windows-1252 letters in lower case (the rest unchanged).
std::string LowerCase1252(std::string text);

}  // namespace parlora
