#pragma once
// Whether an entry of the edit model was read whole, for the hosts: they refuse to edit or
// write out an entry some of whose senses were left out as unreadable (a damaged
// dictionary). A function of its own, so that a host needs no look into the entry model.

#include "platform/export.h"

class CEditLemma;

// The senses left out of entry because their records could not be read whole.
WF_EXPORT int UnreadableSenses(const CEditLemma& entry);

// Why entry's load did not read it whole, 0 when it did (found or not found): the worst
// failure of any dictionary it read (24 locked, 105 or another failure of the file, 106
// damaged or a sense left out, 116 busy). Such an entry is never stored (its store answers
// the same); a road that stores it refuses it at once, naming this.
WF_EXPORT int LoadFailure(const CEditLemma& entry);

// Whether the entry of headword in the dictionaries of selector reads as damaged, as an entry
// model's load judges it (its load answers 106 or leaves a sense out), from the same records
// read by the same readers but without making the entry: for a host naming entries it does
// not build.
// An entry being edited elsewhere or gone meanwhile is not damaged.
WF_EXPORT bool EntryReadsDamaged(int languagePair, int selector, const char* headword);
