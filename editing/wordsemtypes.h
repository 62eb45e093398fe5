#pragma once
// The semantic types of a word as the noun dialogs set them: one generic term replaces all.

#include "platform/classlib/cstring.h"

class CWord;

namespace wordsemtypes {

// The word's semantic types become the generic term alone; none when it is empty.
void Replace(CWord& word, const CString& genericTerm);

}  // namespace wordsemtypes
