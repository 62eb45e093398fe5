#pragma once
// The headwords of every dictionary of the session, read through the entry model's headword
// list (CLemmaList) in the engine's order, and the nearest ones to a word no dictionary
// holds. Texts are Windows-1252.

#include <cstddef>
#include <string>
#include <vector>

namespace parlora {

// Up to count headwords from the first at or after start ("" for the beginning).
std::vector<std::string> HeadwordsFrom(const std::string& start, std::size_t count);

// Up to count headwords around word that share its start, compared case-insensitively (at
// least the first letter); in the engine's order. Empty when none does.
std::vector<std::string> NearestHeadwords(const std::string& word, std::size_t count);

// The Windows-1252 letters in lower case (the rest unchanged).
std::string LowerCase1252(std::string text);

}  // namespace parlora
