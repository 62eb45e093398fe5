#pragma once
// The language pairs parlora offers: those the language library knows, named by number or
// by their languages' short names ("en-de"). A dictionary keeps its pair in its system
// record; a session works in the pair of the user dictionary it opens.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlora {

// The int of a dictionary's system record that keeps its pair.
inline constexpr int kSystemRecordPair = 5;

// The pairs the language library knows, in number order.
std::vector<int> KnownLanguagePairs();
// "en-de" for pair 1; "" for an unknown pair.
std::string LanguagePairCode(int pair);
// "English-German" for pair 1; "" for an unknown pair.
std::string LanguagePairLanguages(int pair);
// Why parlora refuses a pair the library knows, before anything is typed or stored in it;
// "" for a pair it offers. Spanish-German is refused: Spanish headwords have no word
// classes of their own, so a noun would be stored as a proper name.
std::string PairNotOffered(int pair);
// "1 (en-de, English-German)"; "N (unknown)" for a pair the library does not know.
std::string DescribeLanguagePair(int pair);
// The pair text names: a known pair's number or short names. Throws UsageError otherwise,
// and for a pair parlora does not offer.
int ParseLanguagePair(std::string_view text);

// The pair the dictionary open in slot of the engine session handle keeps; nullopt when
// its system record cannot be read.
std::optional<int> OpenDictionaryPair(long handle, int slot);

}  // namespace parlora
