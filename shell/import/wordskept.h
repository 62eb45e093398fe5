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

#include <string>
#include <string_view>
#include <vector>

namespace wordskept {

enum class Kept { Same, FirstLetterRaised, Changed };

// The words of a text (Windows-1252) as described above.
std::vector<std::string> Words(std::string_view text);
// The text of an XML piece without its tags, the five named entities read.
std::string XmlText(std::string_view xml);
// raiseFirst: a word may come back with its first letter raised.
Kept Compare(std::string_view line, const std::vector<std::string>& shown, bool raiseFirst);

}  // namespace wordskept
