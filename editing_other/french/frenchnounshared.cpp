/*
 * Turns stored noun data into display text, and a base form or typed forms into data to store.
 * InflectionText returns its text, while GuessDefaults and StoreNumberKind write through reference
 * parameters. They share the number kind: 1 singular only, 2 plural only, 3 one form for both, 4
 * an ordinary pair.
 */
#include "editing_other/french/frenchnounshared.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lexicon/words/lextools.h"
#include "wordclasses/french/frenchgrammar.h"

namespace frenchnoun {

namespace {

constexpr int kStringPlural = 367;
constexpr int kStringSingularOnly = 368;
constexpr int kStringPluralOnly = 369;
constexpr int kStringBothNumbers = 370;

CString LoadText(int id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

// A plural-only noun gets letters because the plural article does not show the gender. uiOffset is
// added to each string id, so the four texts must lie in the same order at every offset used.
CString InflectionText(CLexTools& tools, int gender, int number, const CString& plural,
                       bool showPlural, int uiOffset) {
  CString a;
  if (number == 2)
    a = gender == 1 ? "m" : gender == 2 ? "f" : gender == 3 ? "m, f" : "";
  else
    a = gender == 1 ? "le" : gender == 2 ? "la" : gender == 3 ? "le, la" : "";
  CString b;
  if (number == 1)
    b = LoadText(kStringSingularOnly + uiOffset);
  else if (number == 2)
    b = LoadText(kStringPluralOnly + uiOffset);
  else if (number == 3)
    b = LoadText(kStringBothNumbers + uiOffset);
  else if (showPlural && !plural.IsEmpty())
    b = LoadText(kStringPlural + uiOffset) + ": " + plural;
  return tools.JoinTexts(a, b, "; ", ", ");
}

void GuessDefaults(CFrenchGrammar& grammar, const CString& baseForm, int& gender,
                   CString& inflectionClass, CString& plural) {
  CString w = baseForm;
  w.TrimRight("-.");
  // Trimming first keeps a final hyphen from leaving an empty word here: "porte-clef-" gives
  // "clef".
  const int dash = w.ReverseFind('-');
  if (dash >= 0) w = w.Mid(dash + 1);
  // The grammar writes classes and plurals of up to 1023 bytes; a longer stored plural
  // gets a buffer of its own size, so nothing is cut.
  std::vector<char> classBuffer(1024, '\0');
  std::vector<char> pluralBuffer(std::max<std::size_t>(1024, plural.GetLength() + 1), '\0');
  // No terminator is copied; the zero-filled buffer, at least one byte longer than the plural,
  // supplies it.
  std::memcpy(pluralBuffer.data(), plural.GetString(), plural.GetLength());
  grammar.GuessNounGender(w, &gender, classBuffer.data(), pluralBuffer.data(), 0);
  inflectionClass = classBuffer.data();
  plural = pluralBuffer.data();
}

bool StoreNumberKind(int gender, const CString& hm, const CString& hp, const CString& masculine,
                     const CString& feminine, const CString& plural, int& storedGender, int& number,
                     CString& inflectionClass, CString& irregularPlural) {
  storedGender = gender;
  inflectionClass.Empty();
  irregularPlural.Empty();
  number = 4;
  // The empty plural is tested first, so it gives 1 even when the singulars are empty too. The
  // last test compares heads, not whole forms: hm and hp both "souris" give 3.
  if (plural.IsEmpty())
    number = 1;
  else if (masculine.IsEmpty() && feminine.IsEmpty())
    number = 2;
  else if (hp.CompareNoCase(hm) == 0)
    number = 3;
  return number != 4;
}

}  // namespace frenchnoun
