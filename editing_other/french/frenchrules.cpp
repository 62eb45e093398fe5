/*
 * Works out French endings by cutting and appending on plain strings, with no state between calls.
 * EndsWithNoCase and CutRight cope with short texts, and plural rules build on them.
 * ProperNounPlural goes from a class to the plural, PluralShapeClass from a plural back to the
 * class.
 */
#include "editing_other/french/frenchrules.h"

#include <cstring>

#include "wordclasses/french/words/adjectivetypes.h"

namespace frenchrules {

bool EndsWithNoCase(const CString& text, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  return n <= text.GetLength() && text.Right(n).CompareNoCase(tail) == 0;
}

CString CutRight(const CString& text, int count) {
  return count >= text.GetLength() ? CString() : text.Left(text.GetLength() - count);
}

namespace {

bool EndsWithExact(const CString& text, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  return n <= text.GetLength() && text.Right(n) == tail;
}

}  // namespace

// Cutting only the "l" and adding "ux" turns "royal" into "royaux". Case must match exactly, and
// "vieil" and "bel" need their tests before the final "s" is added.
CString AgreeingPartPlural(const CString& part) {
  if (EndsWithExact(part, "al")) return CutRight(part, 1) + "ux";
  if (part == "vieil") return "vieux";
  if (part == "beau" || part == "bel") return "beaux";
  if (EndsWithExact(part, "s") || EndsWithExact(part, "x") || EndsWithExact(part, "z")) return part;
  return part + "s";
}

// out stays untouched when the result is false.
bool ProperNounPlural(const CString& base, const CString& inflectionClass, int gender,
                      const CString& text, CString& out) {
  if (inflectionClass == "al") {
    // The stem keeps all but "al": Portal -> Portaux, like cheval -> chevaux.
    out = base.GetLength() > 2 ? CutRight(base, 2) + "aux" : base + "s";
  } else if (inflectionClass == "x") {
    out = base + "x";
  } else if (inflectionClass == "lx") {
    // "travail" loses three letters and becomes "travaux".
    out = base.GetLength() > 3 ? CutRight(base, 3) + "aux" : base + "s";
  } else if (inflectionClass == "adf") {
    if (gender == 2)
      out = base + "es";
    else if (gender == 3)
      out = base + (EndsWithExact(text, "e") ? "es" : "(e)s");
    else
      out = base + "s";
  } else if (inflectionClass.IsEmpty()) {
    out = base + "s";
  } else {
    return false;
  }
  return true;
}

// Compares the stems left after cutting: "cheval" less 2 and "chevaux" less 3 both leave "chev",
// so the class is "al".
CString PluralShapeClass(const CString& hm, const CString& hp) {
  if (EndsWithNoCase(hm, "al") && EndsWithNoCase(hp, "aux") &&
      CutRight(hm, 2).CompareNoCase(CutRight(hp, 3)) == 0)
    return "al";
  if (EndsWithNoCase(hm, "ail") && EndsWithNoCase(hp, "aux") &&
      CutRight(hm, 3).CompareNoCase(CutRight(hp, 3)) == 0)
    return "lx";
  if (EndsWithNoCase(hp, "x") && !hp.IsEmpty() && CutRight(hp, 1).CompareNoCase(hm) == 0)
    return "x";
  return "";
}

int AdjectiveInflectionType(const CString& m, const CString& f, const CString& p) {
  return frenchadjectivetypes::TypeOfForms(m, f, p);
}

CString ReflexivePronounFor(const CString& lemma) {
  // The literal is split before each plain letter because an "e" right after a hex escape would be
  // read as another of its digits.
  static const char kVowels[] =
      "a\xE1\xE0\xE2\xE4"
      "e\xE9\xE8\xEA"
      "i\xED\xEC\xEE\xEF"
      "o\xF3\xF2\xF4\xF6"
      "u\xFA\xF9\xFB\xFC"
      "y\x9C";
  const char first = lemma.IsEmpty() ? '\0' : lemma.GetAt(0);
  // strchr also finds the terminator, so without the zero test an empty lemma would get "s'".
  if (first != '\0' && std::strchr(kVowels, first) != nullptr) return "s'";
  return "se ";
}

}  // namespace frenchrules
