#pragma once
// The subject areas of a word as every output of an entry shows them (the rendering, the
// entry XML, the terminology and tei-ms exports): the names are first taken afresh from the
// dictionaries' list in the interface language, since a loaded word holds only the keys
// (CWord::RefreshSubjectAreaNames, which marks the keys the list no longer holds), and then
// the names of the listed ones are joined with ", " in the word's order. shown, when given,
// receives how many areas that is: outputs test it, not the word's keys, which may name
// removed areas.

#include "platform/classlib/cstring.h"
#include "platform/export.h"

class CWord;

WF_EXPORT CString RefreshedSubjectAreaNames(CWord& word, int* shown = nullptr);
