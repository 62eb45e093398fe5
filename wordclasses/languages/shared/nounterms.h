#pragma once
// Text steps the noun and proper-noun classes of the four languages share when they write
// and read the term notation of target texts and the inflection brackets.

#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/word.h"

namespace nounterms {

using lextext::EndsWith;
using lextext::PutCut;
using lextext::StartsWith;
// Removes one enclosing pair open ... close; false (text unchanged) when there is none.
bool StripPair(std::string& text, char open, char close);

// Appends a new segment to the word and returns it.
CMultiwordPart* AddSegment(CWord& word, const std::string& text, int flags);
CMultiwordPart* Segment(const CWord& word, int i);
int SegmentCount(const CWord& word);
// Index of the first head segment (flag 1), -1 when none.
int HeadSegment(const CWord& word);

// Latin-1 acute vowels of the text replaced by the plain ones.
void PlainVowels(char* text);

// Gender texts of French and Spanish: 1 "m", 2 "f", 3 "mf", anything else empty.
const char* RomanceGenderText(int gender);
// "m" 1, "f" 2, "mf" 3, anything else 0.
int RomanceGenderCode(const std::string& text);
// German: 1 "m", 2 "f", 4 "nt", anything else empty; and back ("f" 2, "m" 1, "nt" 4, else 0).
const char* GermanGenderText(int gender);
int GermanGenderCode(const std::string& text);

// A new attached plural part (type 20) for the main part: a fresh part number, the plural
// as key and quoted word text, the main part's key as reference and number in @905. Null
// when the dictionary gives no number or the allocation fails; the caller owns the part.
sourcepart* NewPluralPart(int dictionary, const sourcepart& main, const std::string& plural,
                          const char* number);

}  // namespace nounterms
