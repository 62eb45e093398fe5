#pragma once
// Whether an entry of the edit model was read whole, for the hosts: they refuse to edit or
// write out an entry some of whose senses were left out as unreadable (a damaged
// dictionary). A function of its own, so that a host needs no look into the entry model.

#include "platform/export.h"

class CEditLemma;

// The senses left out of entry because their records could not be read whole.
WF_EXPORT int UnreadableSenses(const CEditLemma& entry);
