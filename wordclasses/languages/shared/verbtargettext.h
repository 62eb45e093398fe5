#pragma once
// Reading a verb's target text back: the parts the French, Spanish and English verb parsers
// share, and the French/Spanish parser itself (the Spanish one is the French one without the
// article contraction).

#include <functional>
#include <string>

#include "platform/classlib/cstring.h"
#include "wordclasses/languages/shared/structureitems.h"

class CVerb;
class CWord;

namespace verbtargettext {

// The determiner word of an "addobj(" or "addpc(" keyword; empty for "nildet" (and for an
// empty keyword). extraPossessive names one more keyword that gives "one's".
std::string DeterminerWord(const std::string& keyword, const char* extraPossessive);

// Appends the head segment (flag 1, the base form) when the verb has no segment yet.
void AddHead(CVerb& verb);
void AppendSegment(CVerb& verb, const std::string& text, int flags);
// A complement slot made from notation and appended to the word's slots.
void AddComplementSlot(CWord& word, const char* notation);

// The features "addobj(", "addpc(" and "verb_to_adj(" given their arguments (the text after
// the opening parenthesis). The English parser ends the "addobj(" keyword at a ',' as well,
// skips blanks before the "addpc(" keyword and reads " ::: " in an unquoted adjective as a
// blank.
void AddObject(CVerb& verb, const std::string& args, bool keywordToComma,
               const char* extraPossessive);
void AddPrepositionalComplement(CVerb& verb, const std::string& args, bool skipKeywordBlanks,
                                const char* extraPossessive);
void VerbToAdjective(CVerb& verb, const std::string& args, bool blanksForTripleColons);

// The French and Spanish target-text parser. contract, when given, is applied to every item
// phrase before it becomes a segment.
void ParseRomance(CVerb& verb, int& targetSide, const char* text, const char* features,
                  structureitems::ItemLanguage language,
                  const std::function<void(CString&)>& contract);

}  // namespace verbtargettext
