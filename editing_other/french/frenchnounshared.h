#pragma once
// What the French common and proper noun edit words share: the inflection text and the
// defaults of a new noun.

#include "platform/classlib/cstring.h"

class CFrenchGrammar;
class CLexTools;

namespace frenchnoun {

// Article (or, for a plural-only noun, gender letters), "; " and the number text; the
// plural (string 367, ": ", plural) only when showPlural and the plural is not empty.
CString InflectionText(CLexTools& tools, int gender, int number, const CString& plural,
                       bool showPlural, int uiOffset);

// The gender, class and (from an existing entry) plural a noun with this base form gets.
// plural holds the current irregular plural on entry and keeps it unless an entry has one.
void GuessDefaults(CFrenchGrammar& grammar, const CString& baseForm, int& gender,
                   CString& inflectionClass, CString& plural);

// Steps shared by the forms operations of both nouns: stores the gender, empties class and
// irregular plural, sets the number kind; true when the number kind says it all (1, 2, 3)
// and no class is to be derived.
bool StoreNumberKind(int gender, const CString& hm, const CString& hp, const CString& masculine,
                     const CString& feminine, const CString& plural, int& storedGender, int& number,
                     CString& inflectionClass, CString& irregularPlural);

}  // namespace frenchnoun
