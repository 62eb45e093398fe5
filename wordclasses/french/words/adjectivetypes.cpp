/*
 * Translates between the three forms of an adjective and a type number through the ordered table
 * kRows. TypeOfForms runs the rows' tests until one accepts; MasculinePlural finds the row by its
 * number and calls its plural function, falling back to RegularPlural. A row's test and plural
 * function must therefore be changed together.
 */
#include "wordclasses/french/words/adjectivetypes.h"

#include <cstring>

namespace frenchadjectivetypes {

namespace {

bool Same(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

bool EndsWith(const CString& text, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  return n <= text.GetLength() && text.Right(n).CompareNoCase(tail) == 0;
}

CString RegularPlural(const CString& m) {
  if (EndsWith(m, "x")) return m;
  // beau, nouveau: a translation's text has no room for the type, so the rule gives it.
  if (EndsWith(m, "eau")) return m + "x";
  // Only the "l" is cut: "national" becomes "nationa" and then "nationaux".
  if (EndsWith(m, "al")) return m.Left(m.GetLength() - 1) + "ux";
  return m + "s";
}

struct Row {
  int type;
  bool (*takes)(const CString& m, const CString& f, const CString& p);
  CString (*plural)(const CString& m);
};

// In the order the derivation tries them.
const Row kRows[] = {
    {5,
     [](const CString& m, const CString& f, const CString& p) {
       return Same(f, m) && Same(p, m + "s");
     },
     [](const CString& m) { return m + "s"; }},
    {4,
     [](const CString& m, const CString&, const CString& p) {
       // "beaux" without its x is "beau", so it is taken here; "heureux" leaves "heureu", which is
       // not m, and goes on to type 2.
       return EndsWith(p, "x") && Same(p.Left(p.GetLength() - 1), m);
     },
     [](const CString& m) { return EndsWith(m, "x") ? m : m + "x"; }},
    {2,
     [](const CString& m, const CString& f, const CString& p) { return Same(p, m) && !Same(f, m); },
     [](const CString& m) { return m; }},
    {1,
     [](const CString& m, const CString& f, const CString& p) {
       return Same(p, m + "s") && !Same(f, m + "e");
     },
     [](const CString& m) { return m + "s"; }},
    {6,
     [](const CString& m, const CString& f, const CString& p) { return Same(f, m) && Same(p, f); },
     [](const CString& m) { return m; }},
    {7,
     [](const CString& m, const CString&, const CString& p) {
       // Reached by "naval", "navale", "navals": type 1 refuses them because f is m + "e".
       return EndsWith(m, "al") && EndsWith(p, "als");
     },
     [](const CString& m) { return m + "s"; }},
};

}  // namespace

int TypeOfForms(const CString& m, const CString& f, const CString& p) {
  for (const Row& row : kRows)
    if (row.takes(m, f, p)) return row.type;
  return 0;
}

CString MasculinePlural(int type, const CString& masculine) {
  for (const Row& row : kRows)
    if (row.type == type) return row.plural(masculine);
  return RegularPlural(masculine);
}

}  // namespace frenchadjectivetypes
