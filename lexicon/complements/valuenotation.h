#pragma once
// The word notation of multiword values: a single word, quoted ('Haus') or bare, or a list
// ['in','der'|'Regel'] whose last element follows a bar.

#include "platform/classlib/cstring.h"

// mit@dat -> mit, dat; wegen -> wegen, "". Splits at the first '@'.
void SplitWordAtCase(const char* text, CString& word, CString& caseName);

// The plain words of a word notation, separated by single blanks, quotes removed:
// 'Haus' -> Haus, ['in','der'|'Regel'] -> in der Regel. A list without a bar keeps its
// last element too: ['a','b'] -> a b. notation is not changed.
void WordsFromNotation(const char* notation, CString& out);

// The inverse: the text trimmed; one word -> 'word'; several -> ['a','b'|'c']. Two blanks
// in a row give an empty element. Apostrophes inside words are not doubled here.
void NotationFromWords(const char* text, CString& out);
