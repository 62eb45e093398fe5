#pragma once
// The subject areas of a word as every output of an entry shows them (the rendering, the
// entry XML, the terminology and tei-ms exports): the names are first taken afresh from the
// dictionaries' list in the interface language, since a loaded word holds only the keys
// (CWord::RefreshSubjectAreaNames, which also drops areas the list no longer knows), and
// then joined with ", " in the word's order. Empty when the word has no areas left.

#include "platform/classlib/cstring.h"

class CWord;

CString RefreshedSubjectAreaNames(CWord& word);
