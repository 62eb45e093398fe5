#pragma once
// Headwords spelt like a word that no dictionary holds, for "did you mean": those within
// two edits (a letter added, dropped or changed) of the word, compared without regard to
// case and with ä, ö, ü and ß the same as ae, oe, ue and ss ("Strasse" is no edit from
// "Straße", "Hsus" one from "Haus"). The nearest come first, equals in the engine's order.
// The engine finds them in the spellings each dictionary keeps of its headwords, reading
// only those of about the word's length. Texts are Windows-1252.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace parlora {

inline constexpr int kMaxSpellingEdits = 2;

// The form two spellings are compared in: lower case, umlauts and ß written out.
std::string SpellingKey(std::string_view word);

// The edits between a and b, or limit + 1 when they are more than limit.
int EditDistance(std::string_view a, std::string_view b, int limit);

// Up to count headwords of the session's dictionaries (engine session `handle`) within
// kMaxSpellingEdits of word, nearest first. A dictionary whose index hides one of them is
// damaged: damaged, when given, is set to that headword (else left as it is).
std::vector<std::string> SimilarHeadwords(long handle, const std::string& word, std::size_t count,
                                          std::string* damaged = nullptr);

}  // namespace parlora
