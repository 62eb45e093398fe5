#pragma once
// Reading the target notation of adjectives and adverbs: wrappers "ui(" and "uif(", enclosing
// apostrophes with doubled apostrophes inside, term lists and multiword separators. The
// parsers of the language classes combine these steps in their own order; none of them
// changes the record it reads. One element (a quoted word, the uninflected mark) is read and
// written by lexicon/text/notationelements.h, which the lexicon's generic classes share.

#include <string>
#include <string_view>

#include "lexicon/text/notationelements.h"
#include "lexicon/text/textparts.h"

class CWord;

namespace targetnotation {

using lextext::EndsWith;
using lextext::SplitAt;
using lextext::StartsWith;

// Without its pair of enclosing apostrophes, else whole (doubled apostrophes stay doubled).
std::string WithoutQuotes(const std::string& text);
// The uninflected mark "uif(" or "ui(" with its closing parenthesis (notation elements).
using notation::StripWrapper;
// StripWrapper, then a pair of enclosing apostrophes or parentheses. True when a wrapper
// was removed.
bool Clean(std::string& text);
std::string WithoutApostrophes(std::string_view text);
std::string Trimmed(std::string_view text);
// Every occurrence of from replaced by to.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// A list's first element and the elements that follow (term notation, see SplitListHead).
void ListHead(const std::string& list, std::string& head, std::string& rest);
// A rest list without its brackets; "[]" gives "".
std::string Unbracketed(const std::string& rest);

// The words of a list read character by character: copying starts off, "[" and "]" switch it
// on, "," switches it off; apostrophes and "|" are never copied. [a,b|c] gives a.
std::string FilteredList(std::string_view list);

// A new segment at the end of the word's segments; its index.
int AddSegment(CWord& word, const std::string& text, int flags);
void SetSegmentText(CWord& word, int index, const std::string& text);

}  // namespace targetnotation
