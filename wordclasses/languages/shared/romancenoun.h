#pragma once
// The French and Spanish noun notation: the inflection bracket [g|token], the attached
// plural part and the target term ['W',g|token] with its segments. The Spanish noun uses
// the French operations with the differences its language needs.

#include <functional>
#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/words/noun.h"

namespace romancenoun {

enum class Dialect { kFrench, kSpanish };

// The bracket [g|token], or the gender text alone when there is no token.
std::string Bracket(int gender, int number, const CString& cls, const CString& plural);
// Reads a bracket: gender 0, number 4 and class empty first; the token nsg, npl, ui gives
// the number, irreg nothing, any other the class. An empty gender text is no gender.
void ParseBracket(const std::string& text, int& gender, int& number, CString& cls);

void FillInflection(CNoun& noun, sourcepart* record, Dialect dialect);
void ParseInflection(CNoun& noun, const char* inflection, Dialect dialect);
// The plural part of a noun whose plural is stored apart (number 5); also the English one.
sourcepart* MakePluralPart(CNoun& noun, int dictionary, sourcepart* main);
// accepted: the number texts that mark the attached plural ("pl" in every language).
void ParseAttachedPart(CNoun& noun, sourcepart* record, bool acceptGenderedPlural);
CString BuildTargetTerm(CNoun& noun, const CString& word, Dialect dialect);
int FillTargetText(CNoun& noun, transpart* record, Dialect dialect);
void ParseTargetText(CNoun& noun, transpart* record, Dialect dialect);

// The segments written as a target text: those before the head joined by " :: ", adjective
// segments as "aj('...')", then the term of the head, then (when trailing is set) the
// adjective segments right after the head and the remaining ones as " ::: '...'".
// adjectiveExact: only flags exactly 0x40 mark an adjective segment.
std::string SegmentedText(const CWord& word, const std::function<std::string(const CString&)>& term,
                          bool adjectiveExact, bool trailing);

}  // namespace romancenoun
