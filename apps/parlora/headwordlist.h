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
