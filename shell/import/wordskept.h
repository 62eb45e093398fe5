#pragma once
// Whether an imported line's words come back from the entry it was stored in. The word
// classes read a line's source and target by the rules of their parts of speech: they may
// move a word into the entry's structure (a reflexive "se", a preposition that becomes a
// complement slot), which the entry then shows there, and a German noun's first letter is
// raised. Anything else (a word dropped, a word inflected or replaced, a letter changed) is
// a line that would not read back as it was given.
//
// A word is a run of bytes between blanks and the signs that divide words in an entry's
// text (brackets, slashes, commas, ...); apostrophes and hyphens belong to it, so
// "s'intéresser" stays one word and never matches "se intéresser". Its full stops do not
// count: the word classes spell the placeholders of complements their own way ("sth." is
// shown as "s.th.", "sb." as "s.o."). Every word of the line must stand among the words
// shown, each shown word answering for one word of the line.
//
//   Compare("se reposer", {"reposer", "se reposer qqn/qch"}, false) == Kept::Same
//   Compare("schwört ab", {"(ab jdm./etw.) schwören"}, false)    == Kept::Changed
//   Compare("film", {"Film"}, true)                             == Kept::FirstLetterRaised
//   AddsWords("Aa mach", "Aa machen", false)                     == true

#include <string>
#include <string_view>
#include <vector>

namespace wordskept {

enum class Kept { Same, FirstLetterRaised, Changed };

// The words of a text (Windows-1252) as described above.
std::vector<std::string> Words(std::string_view text);
// The text of an XML piece without its tags, the five named entities read.
std::string XmlText(std::string_view xml);
// The same without the elements that cannot answer for a word of the line's source or
// target: forms the word classes derive from the lemma (plural, conjugation), the line's
// other fields (descriptions, subject areas) and the entry's numbering and labels.
std::string XmlWordsText(std::string_view xml);
// The text of the first element named name in an XML piece (as XmlText reads it); empty
// when there is none.
std::string XmlElementText(std::string_view xml, std::string_view name);
// raiseFirst: a word may come back with its first letter raised.
Kept Compare(std::string_view line, const std::vector<std::string_view>& shown, bool raiseFirst);
// Whether a lemma as shown holds a word the line did not give, each word of the line
// answering for one: a word inflected or replaced ("machen" shown as "mach") that a copy
// elsewhere in the entry (the lemma rendered with its slots) would hide from Compare.
bool AddsWords(std::string_view shownLemma, std::string_view line, bool raiseFirst);

}  // namespace wordskept
