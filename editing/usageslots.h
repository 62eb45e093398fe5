#pragma once
// What the usage texts of the edit words read of complement slots, for every language with
// edit classes. A slot is shown in a usage text until the first slot linked to a source
// slot; from that one on, only slots whose syntax part tells the target to realise them
// (a part other than del 104, x 105 and e 555). A language that departs from that says so
// in a ShownSlotRule.

#include <functional>

#include "platform/classlib/cstring.h"

class CWord;
class CComplementSlot;

namespace usageslots {

inline constexpr int kNoRole = 0x7fffffff;

struct ShownSlotRule {
  // Slots of this role are passed by first: never shown, and never the first linked slot.
  int passedRole = kNoRole;
  // Slots of this role are shown only when realised, before the first linked slot too.
  int realisedOnlyRole = kNoRole;
};

// A slot whose syntax part tells the target to realise it; false for a null slot or one
// without a part.
bool HasRealisedPart(const CComplementSlot* slot);

// Visits the slots of word that a usage text shows, in order (nothing for a null word).
void ForEachShownSlot(CWord* word, const std::function<void(CComplementSlot*)>& visit,
                      const ShownSlotRule& rule = {});

// Which linked slots of a translation a language's linked usage texts pass by.
struct LinkedSlotRule {
  int passedSourceRole = kNoRole;  // slots linked to a source slot of this role (the subject)
  int passedOwnRole = kNoRole;     // slots of this role of their own
  bool keepsEmptyTexts = false;    // a slot with an empty filler text is visited too
};

// Visits the slots of a translation's word that are linked to a source slot, in order, with
// the role of the source slot and the slot's filler text: those that count
// (LinkedSlotCounts) and those whose filler is fixed or literal; one with an empty text only
// when the rule keeps those. Answers how many of the slots counted, visited or not; a linked usage
// text is only made when one did. Nothing for a null word.
int ForEachLinkedSlot(CWord* target,
                      const std::function<void(int sourceRole, const CString& text)>& visit,
                      const LinkedSlotRule& rule = {});

// Whether a translation's slot counts for a linked usage text: its condition describer is
// attached to a slot with a kind other than 2 (empty) and 4 (free), or its part is realised.
bool LinkedSlotCounts(const CComplementSlot* slot);

// The preposition a slot's values yield; empty for a null slot or one without values.
CString PrepositionOf(const CComplementSlot* slot);

// The preposition of word's n-th prepositional slot (role 16); empty when there is none.
CString PrepositionOfSlot(CWord* word, int n);

// The type notation of a complement with this preposition, "pc('...')", the apostrophes
// inside doubled as every quoted element of the notation has them ("pc('jusqu''à')").
CString PrepositionNotation(const CString& preposition);

}  // namespace usageslots
