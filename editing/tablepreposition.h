#pragma once
// Whether a segment's text is a preposition of a language's table: filed bare ("vor") or
// with a case ("vor@dat"), while a segment holds the bare word.

#include "lexicon/words/closedclass.h"
#include "platform/classlib/cstring.h"

// True when the table holds word bare or with one of the cases nom, acc, dat and gen: as
// asking CRest::FindTableEntry for each of the five keys, with two searches of the table.
bool TableHoldsPreposition(CPreposition& table, const CString& word);
