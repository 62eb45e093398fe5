#pragma once
// The source parts an entry's load makes senses of, read from one dictionary: shared by the
// entry's load and by look-ups that need a stored entry's records without its senses.

#include <vector>

#include "lexicon/records/partrecords.h"
#include "platform/classlib/cstring.h"

// A part type that belongs to the main part before it naming its key.
inline bool IsSubPart(int type) { return type == 19 || type == 20 || type == 21; }

struct EntryParts {
  // Each key's listed parts where the key's first live index entry stands (the order inside a
  // key kept), those of the system dictionary whose display form is not the headword left
  // out, type 23 left out beside others.
  std::vector<sourcepart> parts;
  int dangling = 0;    // index entries naming a part that is not stored
  int unreadable = 0;  // index entries whose key's records cannot be read or list a part twice
};

// The parts indexText (the headword's lemma-index text in dictionary d) names.
EntryParts ReadEntryParts(long handle, int d, const CString& headword, const char* indexText,
                          int sourceLanguage);
