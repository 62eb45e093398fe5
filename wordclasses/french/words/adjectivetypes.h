#pragma once
// The inflection types of a French adjective, one table read in both directions: the
// edit word derives a type from the three forms the user typed, and the word gives the
// masculine plural back from the type. Each row says which forms it takes and which
// plural it makes, so a derived type always gives the typed plural back.
//
//   type  forms taken                          masculine plural
//   5     f = m, p = m + "s"                    m + "s"
//   4     p = m + "x"                           m + "x" (m itself when it ends in "x")
//   2     p = m, f differs from m               m
//   1     p = m + "s", f differs from m + "e"   m + "s"
//   6     f = m, p = m                          m
//   7     m ends in "al", p ends in "als"       m + "s"
//   0     anything else                         m ending in "x": m; in "eau": m + "x";
//                                               in "al": "aux"; else m + "s"
//
// Comparisons ignore case. A translation keeps its notation kind in the same field (3: a
// plain form, 4: one ending in "x"), and its text has no room for a type: its plural is the
// regular one, which is why "eau" takes "x" there.

#include "platform/classlib/cstring.h"

namespace frenchadjectivetypes {

// The type of masculine m, feminine f and masculine plural p: the first row that takes them.
int TypeOfForms(const CString& m, const CString& f, const CString& p);
// The masculine plural that type gives masculine; an unknown type is read as 0.
CString MasculinePlural(int type, const CString& masculine);

}  // namespace frenchadjectivetypes
