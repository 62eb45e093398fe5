#pragma once
// Small text helpers shared by the complement values of the four languages.

#include <string>

#include "platform/classlib/cstring.h"

class CFillerValue;
struct PrepositionRow;

namespace complements {

bool StartsWith(const CString& text, const char* prefix);
// Every apostrophe doubled, as a quoted word of the notation needs it.
CString DoubleApostrophes(const CString& text);
// Each pair of apostrophes made one again.
CString UndoubleApostrophes(const CString& text);
// The text between the opening prefix and the last character (the closing parenthesis).
CString Inside(const CString& notation, std::size_t prefixLength);
// A usable restriction: not empty and not beginning with '^'.
bool Usable(const CString& restriction);
// The parts of a restriction cut at '&' and '/', leading and trailing blanks trimmed; true
// when one of them is '^' followed by one of names (a list ending with null).
bool HasNegatedPart(const CString& restriction, const char* const* names);
// Context given and the value not marked: the tests of the values fail.
bool FailsContext(void* context, const CFillerValue& value);
// What CFillerValue::GetPrepCase answers for a value of the language whose preposition
// table is rows (count rows, end row included), read from the table itself: building a
// preposition word for each question cost more than all the rest of a slot's transfer.
int TablePrepCase(const CFillerValue& value, const PrepositionRow* rows, int count,
                  CString& preposition, CString& caseName);

}  // namespace complements
