#pragma once
// How a stored headword shows in an entry: its number placeholders in angle brackets.
// The entry view and everything that reads an entry's display form back share this rule.

#include "platform/classlib/cstring.h"

// " num1" (and then " num2") in brackets; without " num1", the first " num". Each only as
// a word of its own, ending the headword or standing before a blank. "Haus num1" shows as
// "Haus <num1>", "Foo num10" as it is.
CString HeadwordWithNumberMarks(CString headword);

// The stored form of a headword typed as it shows: the brackets around a number placeholder
// (" <num>", " <num1>", " <num2>" ending the text or before a blank) go, and in French
// (`french`) the mark of an aspirated h before the first letter. "Haus <num1>" is
// "Haus num1", "'hache" in French "hache".
CString HeadwordFromDisplay(CString text, bool french);
