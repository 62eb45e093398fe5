#pragma once
// What the German complement phrases read of complement slots: which slots a phrase shows,
// which linked slots of a translation count, and the notation of a prepositional slot.

#include <functional>

#include "platform/classlib/cstring.h"

class CEditWord;
class CWord;
class CComplementSlot;

namespace germanslots {

// Where the skip rule of a phrase starts: at the first slot linked to a slot of another
// word (nouns) or at the first slot with its '1' flag set (adjectives).
enum class SkipFrom { FirstLinked, FirstOneFlag };

// Visits the slots a phrase shows, in order: every slot before the start of the skip rule;
// from there on only slots whose filler value exists and is not del (104), x (105) or e (555).
void ForEachShownSlot(CWord* word, SkipFrom from,
                      const std::function<void(CComplementSlot*)>& visit);

// Whether a translation's linked slot counts for a phrase over the translation: its
// condition describer refers to a slot (for adjectives: one with its '1' flag set) and has a
// code other than 2 and 4, or its filler value is not del, x or e.
bool LinkedSlotCounts(const CComplementSlot* slot, bool describerNeedsOneFlag);

// A piece of a phrase: the code of a complement and its text.
using PieceVisitor = std::function<void(int code, const CString& text)>;
// The non-empty display texts of the slots ForEachShownSlot visits, with their codes;
// whether there was one.
bool ForEachShownText(CWord* word, SkipFrom from, const PieceVisitor& visit);
// The non-empty filler texts of a translation's linked slots that count (LinkedSlotCounts),
// with the codes of the slots they are linked to; whether there was one.
bool ForEachLinkedText(CWord* target, bool describerNeedsOneFlag, const PieceVisitor& visit);

// The lemma a phrase stands around: CEditWord::CreateLemma of no text with `compose`.
CString PhraseLemma(CEditWord& editWord, int compose);

// "pc('<preposition>',<case>)" from the values of the first role-16 slot of word; both texts
// empty when it has none.
CString FirstPrepositionalNotation(CWord* word);

}  // namespace germanslots
