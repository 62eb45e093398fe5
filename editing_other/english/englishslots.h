#pragma once
// What the English usage texts and partner complements read of complement slots.

#include <functional>

#include "platform/classlib/cstring.h"

class CWord;
class CComplementSlot;

namespace englishslots {

// Visits the slots of word that a usage text shows, in order: every slot before the first
// one linked to a source slot; from that one on only slots whose syntax part exists and is
// not del (104), x (105) or e (555).
void ForEachShownSlot(CWord* word, const std::function<void(CComplementSlot*)>& visit);

// Whether a translation's slot counts for a linked usage text: its condition describer is
// attached to a slot with a kind other than 2 (empty) and 4 (free), or its syntax part is not
// del, x or e.
bool LinkedSlotCounts(const CComplementSlot* slot);

// The preposition a slot's values yield; empty for a null slot or one without values.
CString PrepositionOf(const CComplementSlot* slot);

}  // namespace englishslots
