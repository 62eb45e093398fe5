#pragma once
// What a preposition box shows for a key of the German preposition table, and back. Most keys
// are the preposition itself ("mit"); a postposition is filed as a list with the place of its
// object ("[0|'gegenüber']"), which a person reads as "jdm./etw. gegenüber".

#include "platform/classlib/cstring.h"

namespace germanprep {

// The text shown for a table key whose object takes caseKeyword (nom, acc, dat, gen).
CString LabelOfKey(const CString& key, const CString& caseKeyword);
// The table key whose label is label; label itself when no listed key shows so.
CString KeyOfLabel(const CString& label);

}  // namespace germanprep
