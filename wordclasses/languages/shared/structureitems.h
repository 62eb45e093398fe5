#pragma once
// Target-structure items: the "ts(" list of a verb translation's transfer features says how
// each complement of the verb is realised in the target language. Every item is rendered as a
// phrase (kept by the verb as a segment) and a complement-slot notation. German, French and
// Spanish differ only in their articles and in a few element kinds.

#include <string>

#include "lexicon/text/textparts.h"
#include "platform/classlib/cstring.h"

namespace structureitems {

enum class ItemLanguage { German, French, Spanish };

// Renders one item ("item(kind)"; French also "ncomp(p(prep))"). Both outputs are emptied
// first and hold at most 255 characters; both empty means the item gave nothing.
void RenderItem(ItemLanguage language, const char* item, CString& phrase, CString& notation);

// The content of the features' "ts(" (the bracketed list, or the text up to the parenthesis
// that closes "ts("); false when there is none or when it is 256 characters or longer.
bool TargetStructureContent(const char* features, std::string& content);

// The list that begins at text[start] ('['), up to its matching ']' (quotes respected); empty
// when start is not a '[' or the list does not close.
std::string ListAt(const std::string& text, size_t start);

// Text without one pair of enclosing apostrophes.
using lextext::Unquote;

}  // namespace structureitems
