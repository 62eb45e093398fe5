#pragma once
// The target-text parser the French and Spanish adverbs share: the head and a " ::: " or
// " // " component, a bracketed list whose first element is the base form, wrappers and
// doubled apostrophes.

class CAdverb;
struct transpart;

namespace romanceadverb {

void ParseTargetText(CAdverb& adverb, const transpart& record);

}  // namespace romanceadverb
