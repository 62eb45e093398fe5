#pragma once
// Case handling of the run time. Comparisons that the original leaves to the user's locale
// are done here by comparing upper-case code units (Latin, Greek and Cyrillic letters fold;
// everything else compares by value). 8-bit texts are Windows-1252.

#include <string>
#include <string_view>

#include "platform/rtl/types.h"

char16_t WideUpperChar(char16_t c);
char16_t WideLowerChar(char16_t c);
WideString WideUpperCase(std::u16string_view text);
WideString WideLowerCase(std::u16string_view text);
// Negative, zero or positive like strcmp.
int WideCompareText(std::u16string_view a, std::u16string_view b);  // ignoring case
int WideCompareStr(std::u16string_view a, std::u16string_view b);   // exact
bool WideSameText(std::u16string_view a, std::u16string_view b);

AnsiString AnsiUpperCase(std::string_view text);
AnsiString AnsiLowerCase(std::string_view text);
int AnsiCompareText(std::string_view a, std::string_view b);  // ignoring case
int AnsiCompareStr(std::string_view a, std::string_view b);   // exact, by character
bool AnsiSameText(std::string_view a, std::string_view b);

// ASCII-only forms (only 'a'..'z' fold), as the run time's plain CompareText.
AnsiString UpperCase(std::string_view text);
AnsiString LowerCase(std::string_view text);
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
